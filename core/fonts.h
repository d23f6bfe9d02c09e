#pragma once

#include <array>
#include <cstdint>

// The built-in digit fonts that loadRom installs at 0x000 and 0x080. Every glyph is 4 pixels
// wide, leftmost pixel in the top bit of each row.
inline constexpr std::size_t smallGlyphRows = 5;
inline constexpr std::size_t largeGlyphRows = 2 * smallGlyphRows;

// 16 glyphs of 5 rows; digit d starts at byte 5 * d.
extern const std::array<std::uint8_t, 16 * smallGlyphRows> smallFont;

// 16 glyphs of 10 rows, each small row written twice; digit d starts at byte 10 * d.
extern const std::array<std::uint8_t, 16 * largeGlyphRows> largeFont;
