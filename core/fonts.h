#pragma once

#include "core/profile.h"

#include <array>
#include <cstdint>

// The digit fonts of the platforms, leftmost pixel in the top bit of each row. Tavik's own are
// 4 pixels wide, installed at 0x000 and 0x080.
inline constexpr std::size_t smallGlyphRows = 5;
inline constexpr std::size_t largeGlyphRows = 2 * smallGlyphRows;

// 16 glyphs of 5 rows; digit d starts at byte 5 * d.
extern const std::array<std::uint8_t, 16 * smallGlyphRows> smallFont;

// 16 glyphs of 10 rows, each small row written twice; digit d starts at byte 10 * d.
extern const std::array<std::uint8_t, 16 * largeGlyphRows> largeFont;

// The COSMAC VIP's 16 glyphs of 5 rows.
extern const std::array<std::uint8_t, 16 * smallGlyphRows> vipSmallFont;

// SUPER-CHIP 1.1's 8 x 10 digits: 0-9 only, 10 rows each.
extern const std::array<std::uint8_t, 10 * largeGlyphRows> superChipLargeFont;

// The modern environment's 8 x 10 glyphs 0-F; its small font is Tavik's.
extern const std::array<std::uint8_t, 16 * largeGlyphRows> modernLargeFont;

// The bytes below 0x200 that a font set occupies, from 0x000.
inline constexpr std::uint32_t fontAreaSize = 0x120;

// Writes the font set into `memory`: the small digits at 0x000 and the large ones at
// largeFontAddressOf(fonts).
void installFonts(std::uint8_t* memory, FontSet fonts);
