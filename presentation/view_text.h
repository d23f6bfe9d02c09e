#pragma once

#include <cstdint>
#include <string>

struct GlyphelFont;

// The text of the full-screen views (the keypad's help, the debugger): one look for all of
// them, light grey text, headings and what stands out in amber, what the machine is at in blue.
inline constexpr std::uint32_t viewTextColor = 0xFFD0D0D0;
inline constexpr std::uint32_t viewHeadingColor = 0xFFFFC040;
inline constexpr std::uint32_t viewPointColor = 0xFF60C0FF;

// Draws `text` in `font` and `color`, its top left at (`left`, `top`) of the back buffer.
void drawViewText(const std::string& text, GlyphelFont* font, std::uint32_t color, int left,
                  int top);
