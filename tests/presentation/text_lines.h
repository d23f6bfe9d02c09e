#pragma once

#include <cstdint>
#include <vector>

// The bounding box of one run of back-buffer rows that hold text.
struct TextLine {
    int left, top, right, bottom; // inclusive
};

// The runs of rows holding anything but black, top to bottom.
std::vector<TextLine> textLines(const std::vector<std::uint32_t>& pixels);

// Whether every pixel of `line` is black or a shade of the colour channels in `channels`.
bool lineIsInShadesOf(const std::vector<std::uint32_t>& pixels, const TextLine& line,
                      std::uint32_t channels);
