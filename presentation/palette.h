#pragma once

#include <array>
#include <cstdint>

// The colours of the four states of a display cell, by the cell's value: 0 dark, 1 plane 1,
// 2 plane 2, 3 both planes; each 0xAARRGGBB. Machines without a second plane show 0 and 1 only.
using Palette = std::array<std::uint32_t, 4>;

// Tavik's look: a black background and plane 1 in the pixel colour. Plane 2 is a clear blue, far
// from the default red and from black, and the cells of both planes are white, so that all
// four tell apart at a glance.
inline constexpr std::uint32_t defaultBackgroundColor = 0xFF000000;
inline constexpr std::uint32_t defaultPixelColor = 0xFFFF0000; // opaque red
inline constexpr std::uint32_t defaultPlane2Color = 0xFF3070FF;
inline constexpr std::uint32_t defaultBothPlanesColor = 0xFFFFFFFF;

constexpr Palette defaultPalette(std::uint32_t pixelColor) {
    return {defaultBackgroundColor, pixelColor, defaultPlane2Color, defaultBothPlanesColor};
}
