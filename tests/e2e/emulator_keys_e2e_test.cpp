// The keys of a running rom beyond the keypad in the real program on a desktop of its own: the
// save-state slots, the screenshot, the recording and rewind, driven with the keyboard as a user
// drives them and read back with screenshots.
#include "tests/e2e/desktop.h"
#include "tests/support/apng_reader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The display area of the 1024 x 768 picture.
constexpr int displayTop = 128;
constexpr int displayBottom = 640;
constexpr Rgb cellRed = textRed;

// Shows the count of keypad presses as a digit: LD F, V1; CLS; DRW V2, V3, 5; LD V0, K;
// SKNP V0; JP 0x208 (until the key is let go); ADD V1, 1; JP 0x200. Between two presses the
// screen holds still, and each press counts once however long it is held.
constexpr char countingRom[] = "\xF1\x29\x00\xE0\xD2\x35\xF0\x0A\xE0\xA1\x12\x08\x71\x01\x12\x00";

// A digit on screen and no text over it. The menu's red lies within the display's rows too, and
// may still be on screen for a moment after the window's title names the rom.
bool digitShown(const Screenshot& shot) {
    const int cells = shot.count(cellRed, displayTop, displayBottom);
    return cells > 0 && cells == shot.count(cellRed) && !menuShown(shot);
}

class EmulatorKeysE2eTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(desktop.ready()) << "no Xvfb display could be started";
        home = useFreshUser("keys-e2e");
        rom = home / "count.ch8";
        std::ofstream(rom, std::ios::binary).write(countingRom, sizeof countingRom - 1);
    }

    void TearDown() override { fs::remove_all(home); }

    // Waits until the program started on the counting rom has the keyboard and shows the rom's
    // first digit, which it keeps in `shown`.
    void waitForTheCount(Screenshot* shown) {
        ASSERT_TRUE(desktop.waitForWindow("Tavik - count.ch8"));
        ASSERT_TRUE(desktop.waitForFocus(desktop.findWindow("Tavik - count.ch8"))) << "no keyboard";
        ASSERT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) {
            *shown = shot;
            return digitShown(shot);
        })) << "the rom did not start";
    }

    // Presses keypad key 1 and waits for the digit that the press brings.
    Screenshot pressAndWaitForChange(const Screenshot& before) {
        desktop.press("1");
        Screenshot after;
        EXPECT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) {
            after = shot;
            return digitShown(shot) && !(shot == before);
        })) << "the press changed nothing";
        return after;
    }

    Desktop desktop;
    fs::path home;
    fs::path rom;
};

TEST_F(EmulatorKeysE2eTest, ShiftF1SavesAndF1AfterPlayBringsTheSameScreenBack) {
    Program tavik({TAVIK_PROGRAM, rom.string()});
    Screenshot shown;
    ASSERT_NO_FATAL_FAILURE(waitForTheCount(&shown));
    const Screenshot one = pressAndWaitForChange(shown);

    // F1 on an empty slot says so, and the screen comes back as it was.
    desktop.key("F1");
    EXPECT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) { return !(shot == one); }))
        << "no text for the empty slot";
    EXPECT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) { return shot == one; }));

    desktop.key("shift+F1");
    EXPECT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) { return !(shot == one); }))
        << "no text for the save";
    EXPECT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) { return shot == one; }));
    EXPECT_EQ(fs::exists(home / "data" / "Brannick" / "Tavik" / "states"), true);

    const Screenshot two = pressAndWaitForChange(one);
    pressAndWaitForChange(two);
    desktop.key("F1");
    EXPECT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) { return shot == one; }))
        << "the loaded state does not show the saved screen";
    // And the rom goes on from there: the next press shows two again.
    desktop.press("1");
    EXPECT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) { return shot == two; }));
}

// Shows a digit that counts up twice a second by the delay timer, in real time: LD F, V1; CLS;
// DRW V2, V3, 5; LD VA, 30; LD DT, VA; LD VB, DT; SE VB, 0; JP 0x20A; ADD V1, 1; LD VC, 0xF;
// AND V1, VC; JP 0x200.
constexpr char tickingRom[] = "\xF1\x29\x00\xE0\xD2\x35\x6A\x1E\xFA\x15\xFB\x07\x3B\x00"
                              "\x12\x0A\x71\x01\x6C\x0F\x81\xC2\x12\x00";

// Backspace held for two seconds takes the digit back to one shown before, and released, the
// count goes on from there.
TEST_F(EmulatorKeysE2eTest, BackspaceHeldShowsAnEarlierScreenAndPlayGoesOnAfterIt) {
    const fs::path ticking = home / "tick.ch8";
    std::ofstream(ticking, std::ios::binary).write(tickingRom, sizeof tickingRom - 1);
    Program tavik({TAVIK_PROGRAM, "--realtime", ticking.string()});
    ASSERT_TRUE(desktop.waitForWindow("Tavik - tick.ch8"));
    ASSERT_TRUE(desktop.waitForFocus(desktop.findWindow("Tavik - tick.ch8"))) << "no keyboard";
    std::vector<Screenshot> seen;
    ASSERT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) {
        if (digitShown(shot) && (seen.empty() || !(shot == seen.back()))) {
            seen.push_back(shot);
        }
        return seen.size() == 5;
    })) << "the digit did not count";
    desktop.press("BackSpace", milliseconds(2000));
    const Screenshot back = desktop.screenshot();
    ASSERT_TRUE(digitShown(back));
    const auto shownAt = std::find(seen.begin(), seen.end(), back);
    ASSERT_NE(shownAt, seen.end()) << "the screen after rewinding was never shown before";
    EXPECT_LT(shownAt - seen.begin(), 4) << "rewinding did not go back";
    EXPECT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) {
        return digitShown(shot) && !(shot == back);
    })) << "the count did not go on after the release";
}

// F12 writes the display as it is, each cell 16 x 16 pixels in the colour of lit cells, says
// where, and the rom goes on.
TEST_F(EmulatorKeysE2eTest, F12WritesThePngOfTheDisplayAndSaysWhere) {
    Program tavik({TAVIK_PROGRAM, rom.string()});
    Screenshot zero;
    ASSERT_NO_FATAL_FAILURE(waitForTheCount(&zero));
    desktop.key("F12");
    EXPECT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) { return !(shot == zero); }))
        << "no text tells where the screenshot went";
    EXPECT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) { return shot == zero; }));

    const fs::path folder = home / "data" / "Brannick" / "Tavik" / "screenshots";
    std::vector<fs::path> written;
    for (const auto& entry : fs::directory_iterator(folder)) {
        written.push_back(entry.path());
    }
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].extension(), ".png");
    EXPECT_EQ(runCommand("identify -format '%w %h %m' '" + written[0].string() + "'"),
              "1024 512 PNG");
    // Two colours: black, and the digit 0's 14 cells of 16 x 16 pixels in red.
    const std::string colours =
        runCommand("convert '" + written[0].string() + "' -format %c histogram:info:-");
    EXPECT_NE(colours.find("3584: (255,0,0)"), std::string::npos) << colours;
    EXPECT_NE(colours.find(std::to_string(1024 * 512 - 3584) + ": (0,0,0)"), std::string::npos)
        << colours;
    desktop.press("1");
    EXPECT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) {
        return digitShown(shot) && !(shot == zero);
    })) << "the rom does not go on";
}

// Ctrl+F12 records: the corner says so while the rom plays on, and Ctrl+F12 again writes the
// animated PNG and the WAV beside it, which hold what was shown: the digit 0, then 1.
TEST_F(EmulatorKeysE2eTest, ControlF12RecordsThePlayUntilPressedAgain) {
    Program tavik({TAVIK_PROGRAM, rom.string()});
    Screenshot zero;
    ASSERT_NO_FATAL_FAILURE(waitForTheCount(&zero));
    desktop.key("ctrl+F12");
    // The corner's text lies above the display area.
    const auto marked = [](const Screenshot& shot) {
        return shot.count(textRed, 0, displayTop) > 0;
    };
    ASSERT_TRUE(desktop.waitForScreen(marked)) << "the corner does not say that it records";
    desktop.press("1");
    ASSERT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) {
        return marked(shot) && shot.count(cellRed, displayTop, displayBottom) !=
                                   zero.count(cellRed, displayTop, displayBottom);
    })) << "the rom does not go on while it records";
    desktop.key("ctrl+F12");
    // The notice that says where the files went stands in the same red over the top of the
    // picture for as long as its two paths take to read: the corner is looked at once it ends.
    EXPECT_TRUE(desktop.waitForScreen(
        [&](const Screenshot& shot) { return digitShown(shot) && !marked(shot); },
        std::chrono::milliseconds(30000)))
        << "the corner still says that it records";

    const fs::path folder = home / "data" / "Brannick" / "Tavik" / "screenshots";
    fs::path picture;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        ++files;
        if (entry.path().extension() == ".png") {
            picture = entry.path();
        }
    }
    ASSERT_EQ(files, 2) << "the picture and its sound";
    ASSERT_FALSE(picture.empty());
    const Apng apng = readApngFile(picture.string());
    EXPECT_EQ(apng.width, 512);
    EXPECT_EQ(apng.height, 256);
    ASSERT_GE(apng.frames.size(), 2u) << "the digits 0 and 1";
    // The digit 0 (14 cells) first, the digit 1 (8 cells) last, 8 x 8 pixels a cell.
    const auto lit = [&](std::size_t frame) {
        return std::count_if(apng.frames[frame].pixels.begin(), apng.frames[frame].pixels.end(),
                             [&](std::uint8_t entry) { return apng.palette[entry] == 0xFF0000; });
    };
    EXPECT_EQ(lit(0), 14 * 64);
    EXPECT_EQ(lit(apng.frames.size() - 1), 8 * 64);
    const fs::path sound = fs::path(picture).replace_extension(".wav");
    ASSERT_TRUE(fs::is_regular_file(sound));
    EXPECT_EQ(fs::file_size(sound), 44 + apng.displayedFrames() * 800 * 2);
}

} // namespace
