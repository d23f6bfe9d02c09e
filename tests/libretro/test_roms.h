#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The roms the libretro tests run: the project's own under roms/, and small ones of their own.

std::vector<std::uint8_t> readRom(const std::string& path);

inline const std::string demoRom = TAVIK_ROMS "/tavik-demo.ch8";
inline const std::string xoDemoRom = TAVIK_ROMS "/tavik-xo-demo.ch8";

// A CHIP-8 rom that draws the digit of every keypad key held, side by side from (8, 8), then
// one dot at a random place, and waits there.
extern const std::vector<std::uint8_t> keyDigitsRom;
