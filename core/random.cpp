#include "core/machine.h"

#include <ctime>

std::uint32_t Machine::nextRandom() {
    // Linear congruential recurrence modulo 2^32; the unsigned arithmetic wraps by itself.
    randomState = randomState * 214013u + 2531011u;
    return (randomState >> 16) & 0x7FFFu;
}

std::uint32_t Machine::clockSeed() {
    return static_cast<std::uint32_t>(std::time(nullptr));
}
