#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

// A window on SDL's dummy video driver with the renderer started on it, as at start-up.
class ScreenTest : public ::testing::Test {
  protected:
    static constexpr std::uint32_t black = 0x00000000;
    static constexpr std::uint32_t red = 0xFFFF0000;

    void SetUp() override;
    void TearDown() override;

    // The back buffer, row by row.
    std::vector<std::uint32_t> backBuffer();
    static std::uint32_t at(const std::vector<std::uint32_t>& pixels, int x, int y);
    // The colours found in the rectangle [x0, x1) x [y0, y1).
    static std::vector<std::uint32_t> colorsIn(const std::vector<std::uint32_t>& pixels, int x0,
                                               int y0, int x1, int y1);
};

// Clears the display and the flags that the tests change.
void resetSharedState();
