#pragma once

#include <cstdint>

// The state of the generator that CXNN draws from: one 32-bit value for the whole process.
extern std::uint32_t randomState;

void seedRandom(std::uint32_t seed);

// Advances the state and yields its next 15-bit value.
std::uint32_t nextRandom();
