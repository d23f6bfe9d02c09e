#include "core/random.h"

std::uint32_t randomState = 0;

void seedRandom(std::uint32_t seed) {
    randomState = seed;
}

std::uint32_t nextRandom() {
    // Linear congruential recurrence modulo 2^32; the unsigned arithmetic wraps by itself.
    randomState = randomState * 214013u + 2531011u;
    return (randomState >> 16) & 0x7FFFu;
}
