#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An animated PNG of Tavik's recordings read back with zlib, checking what a viewer relies on:
// the signature, every chunk's CRC, the chunk order (IHDR, acTL and PLTE before the first
// frame), one sequence of frame and data chunk numbers from 0, a frame count in acTL that
// matches the frames, frames of the whole picture, and rows that inflate to exactly the
// picture's size with filter 0. A fault fails the calling test (gtest's EXPECT).
struct ApngFrame {
    std::uint32_t delaySixtieths = 0; // the frame's delay, in sixtieths of a second
    std::vector<std::uint8_t> pixels; // palette entries, row by row
};

struct Apng {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> palette; // 0xRRGGBB
    std::vector<ApngFrame> frames;

    // The displayed frames: the frames' delays summed.
    std::uint64_t displayedFrames() const;
    // The colour of pixel (x, y) of frame `frame`.
    std::uint32_t colourAt(std::size_t frame, int x, int y) const;
};

Apng readApng(const std::vector<std::uint8_t>& bytes);
Apng readApngFile(const std::string& path);
