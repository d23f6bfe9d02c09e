#pragma once

#include <cstdint>

// The seed of the random generator for every rom the core opens or restarts: a fixed one, not
// the clock's, so that every run of the same inputs gives the same frames, as rewind, run-ahead
// and netplay need.
inline constexpr std::uint32_t libretroRandomSeed = 0x54564B01;
