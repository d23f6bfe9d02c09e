// The debugger in the real program on a desktop of its own, driven with the keyboard and read
// back with screenshots: the pause key freezes the screen and the timers, and each F11 steps
// PC on, which the registers' panel shows.
#include "tests/e2e/desktop.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The headings of the debugger's panels.
constexpr Rgb headingOrange{0xFF, 0xC0, 0x40};
// The small display, top left, and the registers' panel under it.
constexpr int smallDisplayBottom = 16 + 192;
constexpr int registersTop = smallDisplayBottom + 1;
constexpr int registersBottom = 440;
constexpr int leftColumnRight = 420;

// A sprite drawn over and over a cell further on, the delay timer set to its column each time:
// LD I, 0x20A; DRW V0, V1, 1; ADD V0, 1; LD DT, V0; JP 0x202; at 0x20A the sprite's row.
constexpr char movingRom[] = "\xA2\x0A\xD0\x11\x70\x01\xF0\x15\x12\x02\xF0";

// Three jumps in a circle, 0x200, 0x202, 0x204: only PC changes, and every third step brings
// it back.
constexpr char circleRom[] = "\x12\x02\x12\x04\x12\x00";

bool debuggerShown(const Screenshot& shot) {
    return shot.count(headingOrange) > 0;
}

// Whether two screenshots differ in the rectangle [left, right) x [top, bottom).
bool differIn(const Screenshot& a, const Screenshot& b, int left, int right, int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (!(a.at(x, y) == b.at(x, y))) {
                return true;
            }
        }
    }
    return false;
}

class DebuggerE2eTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(desktop.ready()) << "no Xvfb display could be started";
        home = useFreshUser("debugger-e2e");
    }

    void TearDown() override { fs::remove_all(home); }

    fs::path writeRom(const char* bytes, std::size_t size) {
        const fs::path rom = home / "rom.ch8";
        std::ofstream(rom, std::ios::binary).write(bytes, static_cast<std::streamsize>(size));
        return rom;
    }

    // Presses `keys` and waits for a screen other than `before`, which it returns.
    Screenshot pressAndWaitForChange(const std::string& keys, const Screenshot& before) {
        desktop.key(keys);
        Screenshot after;
        EXPECT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) {
            after = shot;
            return debuggerShown(shot) && !(shot == before);
        })) << keys
            << " changed nothing";
        return after;
    }

    Desktop desktop;
    fs::path home;
};

TEST_F(DebuggerE2eTest, PauseFreezesTheScreenAndTheTimersUntilPressedAgain) {
    Program tavik({TAVIK_PROGRAM, writeRom(movingRom, sizeof movingRom - 1).string()});
    ASSERT_TRUE(desktop.waitForWindow("Tavik - rom.ch8"));
    ASSERT_TRUE(desktop.waitForFocus(desktop.findWindow("Tavik - rom.ch8"))) << "no keyboard";
    ASSERT_TRUE(desktop.waitForScreen([](const Screenshot& shot) {
        return shot.count(textRed) > 0;
    })) << "the rom did not start";
    desktop.key("p");
    Screenshot held;
    ASSERT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) {
        held = shot;
        return debuggerShown(shot);
    })) << "no debugger";
    // The delay timer and the registers are drawn: a second and a half later, nothing moved.
    usleep(1'500'000);
    EXPECT_TRUE(desktop.screenshot() == held);

    // Let go, the rom draws on: the debugger goes and the screen changes again.
    desktop.key("p");
    EXPECT_TRUE(
        desktop.waitForScreen([&](const Screenshot& shot) { return !debuggerShown(shot); }));
    const Screenshot running = desktop.screenshot();
    EXPECT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) { return !(shot == running); }));
}

TEST_F(DebuggerE2eTest, F11StepsPcOnAndTheRegistersShowIt) {
    Program tavik({TAVIK_PROGRAM, writeRom(circleRom, sizeof circleRom - 1).string()});
    ASSERT_TRUE(desktop.waitForWindow("Tavik - rom.ch8"));
    ASSERT_TRUE(desktop.waitForFocus(desktop.findWindow("Tavik - rom.ch8")))
        << "the window does not have the keyboard";
    desktop.key("Pause");
    Screenshot start;
    ASSERT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) {
        start = shot;
        return debuggerShown(shot);
    })) << "no debugger";

    const Screenshot one = pressAndWaitForChange("F11", start);
    // PC moved: the registers' panel changed, the small display did not.
    EXPECT_TRUE(differIn(start, one, 0, leftColumnRight, registersTop, registersBottom));
    EXPECT_FALSE(differIn(start, one, 0, leftColumnRight, 0, smallDisplayBottom));
    const Screenshot two = pressAndWaitForChange("F11", one);
    const Screenshot three = pressAndWaitForChange("F11", two);
    EXPECT_FALSE(three == one);
    // Each press moves PC round the circle by the same amount, never a whole turn: the third
    // press after the first is back at its screen. (That a press is exactly one instruction the
    // shell tests check against the machine's state.)
    desktop.key("F11");
    EXPECT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) { return shot == one; }))
        << "the fourth step is not where the first one was";
}

} // namespace
