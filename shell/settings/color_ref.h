#pragma once

#include <cstdint>

// pixelColor is 0xAARRGGBB; the colour chooser and the dialog's labels take 0x00BBGGRR, with
// red and blue the other way round and no alpha.

constexpr std::uint32_t toColorRef(std::uint32_t pixelColor) {
    return ((pixelColor >> 16) & 0xFF) | (pixelColor & 0xFF00) | ((pixelColor & 0xFF) << 16);
}

// A chosen colour is always fully opaque.
constexpr std::uint32_t fromColorRef(std::uint32_t colorRef) {
    return 0xFF000000u | ((colorRef & 0xFF) << 16) | (((colorRef >> 8) & 0xFF) << 8) |
           ((colorRef >> 16) & 0xFF);
}
