#pragma once

#include "core/machine.h"
#include "presentation/critical_message.h"
#include "presentation/display_surround.h"
#include "presentation/run_flags.h"
#include "presentation/screen.h"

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

// What a test hands the presentation, as the program hands it its own: the machine whose display
// is drawn and whose keypad a critical message clears, the colour of lit cells, the flags
// the renderer was started with and the screen it draws on.
struct ShownProgram {
    Machine machine;
    std::uint32_t pixelColor = 0xFFFF0000; // the program's default, opaque red
    RunFlags flags;
    ScreenState screen;
    // The colour around the display and the notice drawn over it.
    DisplaySurround surround;
    // The thread that keeps a critical message up, joined before a fresh ShownProgram is
    // assigned over this one.
    CriticalMessage criticalMessage;
};
extern ShownProgram onScreen;

// A fresh ShownProgram, and the doubles' records and answers cleared.
void resetSharedState();

// A critical message as the program's host shows one: the overlay takes the text, and the
// message's thread keeps it up.
void showCriticalMessage(const char* text, std::uint8_t flags);
