#include "tests/e2e/desktop.h"
#include "tests/e2e/xdnd_source.h"
#include "tests/support/audio_capture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int menuEntries = 6;
// The display area of the 1024 x 768 picture.
constexpr int displayTop = 128;
constexpr int displayBottom = 640;

// A rom on screen: cells of `color` in the display area and no menu.
bool romShown(const Screenshot& shot, Rgb color) {
    return shot.count(color, displayTop, displayBottom) > 500 && shot.count(menuGreen) == 0;
}

// A text other than the menu: red letters and no green highlight.
bool plainTextShown(const Screenshot& shot) {
    return shot.count(textRed) > 300 && shot.count(menuGreen) == 0;
}

class E2eTest : public testing::Test {
  protected:
    explicit E2eTest(PrivateDisplay::WindowManager manager = PrivateDisplay::WindowManager::openbox)
        : desktop(manager) {}

    void SetUp() override {
        ASSERT_TRUE(desktop.ready()) << "no Xvfb display could be started";
        home = useFreshUser("e2e");
    }

    void TearDown() override { fs::remove_all(home); }

    // Starts Tavik and waits for its window, titled `title`: with no rom, its menu with
    // "Load rom" highlighted.
    std::unique_ptr<Program> startTavik(std::vector<std::string> arguments = {},
                                        const std::string& title = "Tavik") {
        arguments.insert(arguments.begin(), TAVIK_PROGRAM);
        auto program = std::make_unique<Program>(arguments);
        EXPECT_TRUE(desktop.waitForWindow(title)) << title;
        // A key sent before the window has the keyboard is lost: the tests' first keys wait.
        EXPECT_TRUE(desktop.waitForFocus(desktop.findWindow(title))) << title << " has no keyboard";
        return program;
    }

    void waitForMenu(int entry) {
        ASSERT_TRUE(desktop.waitForScreen([entry](const Screenshot& shot) {
            return highlightedEntry(shot) == entry;
        })) << "the menu with entry "
            << entry << " highlighted did not appear";
    }

    // Moves the highlight down to `entry`, one step at a time, each seen on the screen.
    void moveTo(int from, int entry) {
        for (int at = from; at != entry; at = (at + 1) % menuEntries) {
            desktop.key("Down");
            waitForMenu((at + 1) % menuEntries);
        }
    }

    // "Load rom" highlighted: picks `path` in the desktop's file chooser by typing it.
    void loadRomThroughChooser(const std::string& path) {
        desktop.key("Return");
        ASSERT_TRUE(desktop.waitForWindow("Open")) << "the file chooser did not open";
        ASSERT_TRUE(desktop.waitForFocus(desktop.findWindow("Open")))
            << "the file chooser does not have the keyboard";
        // On a busy machine the location bar may open after the first keys: the path is typed
        // again, over whatever the bar holds, until the chooser closes.
        for (int attempt = 0; attempt < 4; ++attempt) {
            desktop.key("ctrl+l");
            std::this_thread::sleep_for(milliseconds(300));
            desktop.key("ctrl+a");
            desktop.type(path);
            desktop.key("Return");
            // The first Return may only take the location's completion.
            if (desktop.waitForNoWindow("Open", milliseconds(1500))) {
                return;
            }
            desktop.key("Return");
            if (desktop.waitForNoWindow("Open", milliseconds(1500))) {
                return;
            }
        }
        FAIL() << "the file chooser did not close";
    }

    // From the menu with "Load rom" highlighted: in Options, the register delay set to 37 with
    // keys and the pixel colour picked by keys in the colour chooser, then OK. The colour as
    // stored goes to `color`. Each dialog has the keyboard once it is on the screen.
    void changeDelayAndColourInOptions(std::uint32_t* color) {
        moveTo(0, 4);
        desktop.key("Return");
        ASSERT_TRUE(desktop.waitForWindow("Options"));
        const std::string options = desktop.findWindow("Options");
        ASSERT_TRUE(desktop.waitForFocus(options)) << "Options does not have the keyboard";
        const std::vector<int> box = desktop.geometry(options);
        // Points of the dialog's 172 x 196 layout, scaled to its size on the screen: the top
        // row and the foot, where GTK's rows of other heights cannot move them away.
        const auto at = [&](int x, int y) {
            desktop.click(options, box[2] * x / 172, box[3] * y / 196);
        };
        desktop.key("Tab Tab"); // the slider: then its far end and three steps back
        desktop.key("End Left Left Left");
        at(87, 12); // "Change pixel color"
        ASSERT_TRUE(desktop.waitForWindow("Color"));
        ASSERT_TRUE(desktop.waitForFocus(desktop.findWindow("Color")))
            << "the colour chooser does not have the keyboard";
        desktop.key("Right Right space Return"); // two swatches on from the current red
        ASSERT_TRUE(desktop.waitForNoWindow("Color"));
        at(150, 184); // "OK", at the right of the foot, after Cancel
        ASSERT_TRUE(desktop.waitForNoWindow("Options"));

        const std::string stored = storedSettings();
        EXPECT_NE(stored.find("Register delay=37\n"), std::string::npos) << stored;
        const std::size_t colorAt = stored.find("Pixel color=");
        ASSERT_NE(colorAt, std::string::npos) << stored;
        *color = std::stoul(stored.substr(colorAt + 12));
        EXPECT_NE(*color, 0xFFFF0000u);
        EXPECT_EQ(*color >> 24, 0xFFu);
    }

    // Two different pictures of the rom in `color`, one after the other: it runs and draws.
    bool romAnimates(Rgb color) {
        Screenshot first;
        if (!desktop.waitForScreen([&](const Screenshot& shot) {
                first = shot;
                return romShown(shot, color);
            })) {
            return false;
        }
        return desktop.waitForScreen(
            [&](const Screenshot& shot) { return romShown(shot, color) && !(shot == first); });
    }

    std::string storedSettings() const {
        std::ifstream file(home / "config" / "Brannick" / "Tavik.conf");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::vector<Tone> tonesWithMutes(int mutes);

    Desktop desktop;
    fs::path home;
};

TEST_F(E2eTest, QuitShowsItsTextAndEndsWithZero) {
    auto tavik = startTavik();
    waitForMenu(0);
    desktop.key("Up");
    waitForMenu(5);
    desktop.key("Return");
    EXPECT_TRUE(desktop.waitForScreen(plainTextShown, milliseconds(1800)));
    EXPECT_EQ(tavik->waitForExit(), 0);
}

TEST_F(E2eTest, LoadedRomRunsAndResumesAfterEscape) {
    auto tavik = startTavik();
    waitForMenu(0);
    loadRomThroughChooser(TAVIK_DEMO_ROM);
    EXPECT_TRUE(romAnimates(textRed)) << "the demo rom does not run";

    desktop.key("Escape");
    waitForMenu(0);
    moveTo(0, 2);
    desktop.key("Return");                                                 // "Resume emulation"
    EXPECT_TRUE(desktop.waitForScreen(plainTextShown, milliseconds(900))); // "Okidokie..."
    EXPECT_TRUE(romAnimates(textRed)) << "the demo rom does not go on";

    desktop.key("Escape");
    waitForMenu(2);
    desktop.key("Escape");
    EXPECT_EQ(tavik->waitForExit(), 0);
}

// Under the defaults a rom the database does not know runs on Tavik's machine under its file
// name; a settings file that stores Tavik's profile and classic timing keeps them, and the
// title names the rom and the profile chosen.
TEST_F(E2eTest, DefaultsNameAnUnknownRomAndAStoredProfileNamesTheRomAndTheProfile) {
    auto tavik = startTavik({TAVIK_DEMO_ROM}, "Tavik - tavik-demo.ch8");
    EXPECT_TRUE(romAnimates(textRed)) << "the demo rom does not run";
    desktop.key("Escape");
    waitForMenu(0);
    desktop.key("Escape");
    EXPECT_EQ(tavik->waitForExit(), 0);
    EXPECT_EQ(storedSettings(), "") << "the defaults are not written";

    const std::string stored = "[Values]\nTiming=Classic\nProfile=tavik\n";
    fs::create_directories(home / "config" / "Brannick");
    std::ofstream(home / "config" / "Brannick" / "Tavik.conf") << stored;
    // The title is matched as a regular expression.
    tavik = startTavik({TAVIK_DEMO_ROM}, R"(Tavik - tavik-demo\.ch8 \(Tavik, classic\))");
    EXPECT_TRUE(romAnimates(textRed)) << "the demo rom does not run";
    desktop.key("Escape");
    waitForMenu(0);
    desktop.key("Escape");
    EXPECT_EQ(tavik->waitForExit(), 0);
    EXPECT_EQ(storedSettings(), stored);
}

// Home, and Ctrl+R, start the rom again from its file: the picture of its first frame comes back.
TEST_F(E2eTest, RestartBringsBackTheRomsFirstFrame) {
    // Draws 0, waits for a key, then draws 1 in its place and stays.
    const char rom[] = "\x00\xE0\xF0\x29\xD1\x15\xF2\x0A\x00\xE0\x70\x01\xF0\x29\xD1\x15"
                       "\x12\x10";
    const fs::path path = home / "restart.ch8";
    std::ofstream(path, std::ios::binary).write(rom, sizeof rom - 1);
    auto tavik = startTavik({path}, "Tavik - restart.ch8");
    Screenshot first;
    ASSERT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) {
        first = shot;
        return shot.count(textRed, displayTop, displayBottom) > 1000 && shot.count(menuGreen) == 0;
    })) << "the rom's first frame did not appear";
    for (const char* restart : {"Home", "ctrl+r"}) {
        SCOPED_TRACE(restart);
        desktop.key("x");
        ASSERT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) {
            return shot.count(textRed, displayTop, displayBottom) > 1000 && !(shot == first);
        })) << "the rom did not draw its second picture";
        desktop.key(restart);
        EXPECT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) { return shot == first; }))
            << "the restart did not bring back the first frame";
    }
    desktop.key("Escape");
    waitForMenu(0);
    desktop.key("Escape");
    EXPECT_EQ(tavik->waitForExit(), 0);
}

// A rom file dropped on the window, by the XDND protocol as a file manager drops it, starts at
// the menu, and a second one dropped while the first runs takes its place.
TEST_F(E2eTest, DroppedRomsStartAtTheMenuAndWhileARomRuns) {
    // Draws 0, or with the first byte 0x61 a 1, and stays: LD V0, 0; LD F, V0; DRW V1, V1, 5.
    const auto writeDrawing = [&](const char* name, char digit) {
        const char rom[] = {0x60, digit, '\xF0', 0x29, '\xD1', 0x15, 0x12, 0x06};
        const fs::path path = home / name;
        std::ofstream(path, std::ios::binary).write(rom, sizeof rom);
        return path;
    };
    const fs::path first = writeDrawing("first.ch8", 0);
    const fs::path second = writeDrawing("second.ch8", 1);
    auto tavik = startTavik();
    waitForMenu(0);
    const unsigned long window = std::stoul(desktop.findWindow("Tavik"));
    ASSERT_TRUE(dropUri(desktop.display(), window, "file://" + first.string()));
    ASSERT_TRUE(desktop.waitForWindow("Tavik - first.ch8")) << "the dropped rom did not start";
    Screenshot zero;
    ASSERT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) {
        zero = shot;
        return shot.count(textRed, displayTop, displayBottom) > 1000 && shot.count(menuGreen) == 0;
    }));
    ASSERT_TRUE(dropUri(desktop.display(), window, "file://" + second.string()));
    EXPECT_TRUE(desktop.waitForWindow("Tavik - second.ch8")) << "the second rom did not start";
    EXPECT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) {
        return shot.count(textRed, displayTop, displayBottom) > 1000 && !(shot == zero);
    })) << "the second rom's picture did not come";
    desktop.key("Escape");
    waitForMenu(0);
    desktop.key("Escape");
    EXPECT_EQ(tavik->waitForExit(), 0);
}

// With Reduce flicker stored, a sprite that the rom draws in one real-time frame and erases in
// the next is on every screenshot; without it, some screenshots catch it erased. A block that
// stays lit makes every frame one that is presented.
TEST_F(E2eTest, ReduceFlickerKeepsASpriteDrawnEveryOtherFrameOnTheScreen) {
    const char rom[] = "\xA2\x1C\x60\x00\x61\x00\xD0\x14" // the block at (0, 0)
                       "\x60\x10\x61\x08\xD0\x14"         // the sprite at (16, 8), drawn or erased
                       "\x62\x01\xF2\x15"                 // DT = 1
                       "\xF3\x07\x33\x00\x12\x12"         // until DT is 0: the next frame
                       "\x12\x0C\x00\x00"                 // again
                       "\xFF\xFF\xFF\xFF";                // 8 x 4 cells
    const fs::path path = home / "blink.ch8";
    std::ofstream(path, std::ios::binary).write(rom, sizeof rom - 1);
    const fs::path settings = home / "config" / "Brannick" / "Tavik.conf";
    fs::create_directories(settings.parent_path());
    // The block covers rows 128-191 of the picture, the sprite rows 256-319.
    const auto blockShown = [](const Screenshot& shot) {
        return shot.count(textRed, displayTop, displayTop + 64) == 128 * 64;
    };
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "Reduce flicker" : "plain");
        std::ofstream(settings) << (reduce ? "[Values]\nReduce flicker=1\n" : "");
        auto tavik = startTavik({"--realtime", path}, "Tavik - blink.ch8");
        ASSERT_TRUE(desktop.waitForScreen(blockShown)) << "the rom did not draw";
        int erased = 0;
        for (int shot = 0; shot < 30; ++shot) {
            erased += desktop.screenshot().count(textRed, displayTop + 128, displayTop + 192) == 0;
        }
        if (reduce) {
            EXPECT_EQ(erased, 0) << "the sprite blinked";
        } else {
            EXPECT_GT(erased, 0) << "the sprite never blinked: the rom does not test anything";
        }
        desktop.key("Escape");
        waitForMenu(0);
        desktop.key("Escape");
        EXPECT_EQ(tavik->waitForExit(), 0);
    }
}

// A rom accepted from the command line and one dropped on the window are both in the desktop's
// recently used files, by their absolute paths, while the second still runs.
TEST_F(E2eTest, AcceptedRomsAreInTheDesktopsRecentFiles) {
    const char rom[] = "\xF0\x29\xD1\x15\x12\x04"; // draws 0 and stays
    const fs::path recent = home / "data" / "recently-used.xbel";
    const auto listed = [&recent](const fs::path& file) {
        std::ifstream in(recent);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        return text.find("href=\"file://" + file.string() + "\"") != std::string::npos;
    };
    const fs::path started = home / "started.ch8";
    const fs::path dropped = home / "dropped.ch8";
    for (const fs::path& file : {started, dropped}) {
        std::ofstream(file, std::ios::binary).write(rom, sizeof rom - 1);
    }
    auto tavik = startTavik({started}, "Tavik - started.ch8");
    const unsigned long window = std::stoul(desktop.findWindow("Tavik - started.ch8"));
    ASSERT_TRUE(dropUri(desktop.display(), window, "file://" + dropped.string()));
    ASSERT_TRUE(desktop.waitForWindow("Tavik - dropped.ch8")) << "the dropped rom did not start";
    EXPECT_TRUE(desktop.waitForScreen([&](const Screenshot&) {
        return listed(started) && listed(dropped);
    })) << "the roms are not in "
        << recent;
    desktop.key("Escape");
    waitForMenu(0);
    desktop.key("Escape");
    EXPECT_EQ(tavik->waitForExit(), 0);
}

// I shows the speed line in the corner above the rom's picture, which a measured line replaces
// after a second; a second I takes it away, and the rom's picture stays.
TEST_F(E2eTest, SpeedIndicatorShowsItsLineAndHides) {
    // Draws 0 and stays: LD F, V0; DRW V1, V1, 5; JP self.
    const char rom[] = "\xF0\x29\xD1\x15\x12\x04";
    const fs::path path = home / "speed.ch8";
    std::ofstream(path, std::ios::binary).write(rom, sizeof rom - 1);
    auto tavik = startTavik({path}, "Tavik - speed.ch8");
    const auto cornerText = [](const Screenshot& shot) {
        return shot.count(textRed, 0, displayTop);
    };
    const auto romDrawn = [](const Screenshot& shot) {
        return shot.count(textRed, displayTop, displayBottom) > 1000;
    };
    ASSERT_TRUE(desktop.waitForScreen(romDrawn)) << "the rom did not draw";
    EXPECT_EQ(cornerText(desktop.screenshot()), 0);
    desktop.key("i");
    int waiting = 0;
    ASSERT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) {
        waiting = cornerText(shot);
        return waiting > 50 && romDrawn(shot);
    })) << "no line in the corner";
    EXPECT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) {
        return cornerText(shot) > 50 && cornerText(shot) != waiting;
    })) << "the measured line did not come";
    desktop.key("i");
    EXPECT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) {
        return cornerText(shot) == 0 && romDrawn(shot);
    })) << "the line stays";
    desktop.key("Escape");
    waitForMenu(0);
    desktop.key("Escape");
    EXPECT_EQ(tavik->waitForExit(), 0);
}

// H replaces the rom's picture by the keys view, a text alone; any key brings back the rom,
// which goes on.
TEST_F(E2eTest, KeysViewShowsUntilAnyKey) {
    auto tavik = startTavik({TAVIK_DEMO_ROM}, "Tavik - tavik-demo.ch8");
    ASSERT_TRUE(romAnimates(textRed)) << "the demo rom does not run";
    desktop.key("h");
    // The view is the keypad's sixteen grey-framed keys, which stand still where the demo moved
    // all the time, with nothing of the rom's red.
    const auto keysViewShown = [](const Screenshot& shot) {
        constexpr Rgb keyFrame{0x70, 0x70, 0x70};
        return shot.count(keyFrame) > 16 * 1000 && shot.count(textRed) == 0;
    };
    Screenshot view;
    ASSERT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) {
        const bool still = shot == view && keysViewShown(shot);
        view = shot;
        return still;
    })) << "no keys view";
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_TRUE(desktop.screenshot() == view) << "the view does not stay";
    desktop.key("k");
    EXPECT_TRUE(romAnimates(textRed)) << "the rom does not come back";
    desktop.key("Escape");
    waitForMenu(0);
    desktop.key("Escape");
    EXPECT_EQ(tavik->waitForExit(), 0);
}

// The tones of what SDL's disk driver recorded while Tavik ran a rom that beeps once, after a
// key, with M pressed `mutes` times before that key.
std::vector<Tone> E2eTest::tonesWithMutes(int mutes) {
    const fs::path recording = home / ("sound" + std::to_string(mutes) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    // Waits for a key, then sounds for six ticks and draws the digit 6 once they are over:
    // LD V0, 6; LD V1, K; LD ST, V0; LD DT, V0; loop: LD V2, DT; SE V2, 0; JP loop;
    // LD F, V0; DRW V3, V3, 5; JP self. The beep sounds on the emulation's thread as the sound
    // timer runs out, so once the digit shows the beep is in the recording.
    const char rom[] = "\x60\x06\xF1\x0A\xF0\x18\xF0\x15\xF2\x07\x32\x00\x12\x08"
                       "\xF0\x29\xD3\x35\x12\x12";
    const fs::path path = home / "beep.ch8";
    std::ofstream(path, std::ios::binary).write(rom, sizeof rom - 1);
    auto tavik = startTavik({path}, "Tavik - beep.ch8");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (int press = 0; press < mutes; ++press) {
        desktop.key("m");
        EXPECT_TRUE(desktop.waitForScreen(plainTextShown)) << "no text for M";
        EXPECT_TRUE(desktop.waitForScreen([](const Screenshot& shot) {
            return shot.count(textRed) == 0;
        })) << "the text for M stays";
    }
    // Held as a person holds a key: a tap whose press and release reach the program in one
    // batch of events is no key press for FX0A.
    desktop.press("x");
    EXPECT_TRUE(desktop.waitForScreen([](const Screenshot& shot) {
        return romShown(shot, textRed);
    })) << "the sound did not end";
    desktop.key("Escape");
    waitForMenu(0);
    desktop.key("Escape");
    EXPECT_EQ(tavik->waitForExit(), 0);
    return findTones(readSamples(recording), 441);
}

// M silences the beep, and a second M brings it back.
TEST_F(E2eTest, MuteSilencesTheRecordedSound) {
    EXPECT_EQ(tonesWithMutes(0).size(), 1u) << "the rom's beep";
    EXPECT_EQ(tonesWithMutes(1).size(), 0u) << "muted";
    EXPECT_EQ(tonesWithMutes(2).size(), 1u) << "muted and back";
}

TEST_F(E2eTest, OptionsChangeTheDelayAndTheColourOfTheNextStart) {
    auto tavik = startTavik();
    waitForMenu(0);
    std::uint32_t color = 0;
    ASSERT_NO_FATAL_FAILURE(changeDelayAndColourInOptions(&color));

    waitForMenu(4);
    moveTo(4, 5);
    desktop.key("Return");
    ASSERT_EQ(tavik->waitForExit(), 0);

    tavik = startTavik();
    waitForMenu(0);
    loadRomThroughChooser(TAVIK_DEMO_ROM);
    const Rgb chosen{static_cast<std::uint8_t>(color >> 16), static_cast<std::uint8_t>(color >> 8),
                     static_cast<std::uint8_t>(color)};
    EXPECT_TRUE(romAnimates(chosen)) << "the rom is not drawn in the stored colour";
    EXPECT_EQ(desktop.screenshot().count(textRed, displayTop, displayBottom), 0);
    desktop.key("Escape");
    waitForMenu(0);
    desktop.key("Escape");
    EXPECT_EQ(tavik->waitForExit(), 0);
}

TEST_F(E2eTest, UnknownOpcodeShowsTheCriticalMessageUntilAKey) {
    const fs::path rom = home / "faulty.ch8";
    std::ofstream(rom, std::ios::binary).write("\x80\x08\x12\x00", 4); // 8XY8 is no instruction
    auto tavik = startTavik({rom}, "Tavik - faulty.ch8");
    ASSERT_TRUE(desktop.waitForScreen(plainTextShown)) << "no critical message";
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_TRUE(plainTextShown(desktop.screenshot())); // it stays up on its own
    desktop.key("x");
    EXPECT_EQ(tavik->waitForExit(milliseconds(5000)), 3);
}

// With "After a fault: return to the menu" stored, the key that answers the message brings the
// menu back with the rom closed, and the program then quits with 0.
TEST_F(E2eTest, FaultReturnsToTheMenuWhereStored) {
    fs::create_directories(home / "config" / "Brannick");
    std::ofstream(home / "config" / "Brannick" / "Tavik.conf")
        << "[Values]\nReturn to the menu after a fault=1\n";
    const fs::path rom = home / "faulty.ch8";
    std::ofstream(rom, std::ios::binary).write("\x80\x08\x12\x00", 4);
    auto tavik = startTavik({rom}, "Tavik - faulty.ch8");
    ASSERT_TRUE(desktop.waitForScreen(plainTextShown)) << "no critical message";
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_TRUE(plainTextShown(desktop.screenshot())); // it stays up on its own
    desktop.key("x");
    waitForMenu(0);
    EXPECT_TRUE(desktop.waitForWindow("Tavik")) << "the title still names the rom";
    moveTo(0, 2);
    desktop.key("Return"); // "Resume emulation": nothing to resume
    EXPECT_TRUE(desktop.waitForScreen(plainTextShown, milliseconds(1800)));
    waitForMenu(2);
    desktop.key("Escape");
    EXPECT_EQ(tavik->waitForExit(), 0);
}

// The processor time the process used, user and system, in clock ticks.
long cpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long user = 0, system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) {
            user = std::stol(field);
        } else if (index == 15) {
            system = std::stol(field);
            break;
        }
    }
    return user + system;
}

// The share of one core that the process used over three seconds, as top shows it.
double coreShareOverThreeSeconds(pid_t pid) {
    const long before = cpuTicks(pid);
    std::this_thread::sleep_for(milliseconds(3000));
    return (cpuTicks(pid) - before) / (3.0 * sysconf(_SC_CLK_TCK));
}

// With nothing to do the program waits for the user: a few percent of one core at most at
// the menu and under a critical message (the aim is under 3 %; 10 % leaves room for a busy
// machine and the sanitizers).
TEST_F(E2eTest, RestsAtTheMenuAndUnderACriticalMessage) {
    auto menu = startTavik();
    waitForMenu(0);
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_LT(coreShareOverThreeSeconds(menu->id()), 0.10) << "at the menu";
    desktop.key("Down");
    waitForMenu(1); // still answers at once
    desktop.key("Escape");
    EXPECT_EQ(menu->waitForExit(), 0);

    const fs::path rom = home / "faulty.ch8";
    std::ofstream(rom, std::ios::binary).write("\x80\x08\x12\x00", 4);
    auto message = startTavik({rom}, "Tavik - faulty.ch8");
    ASSERT_TRUE(desktop.waitForScreen(plainTextShown)) << "no critical message";
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_LT(coreShareOverThreeSeconds(message->id()), 0.10) << "under a critical message";
    desktop.key("x");
    EXPECT_EQ(message->waitForExit(milliseconds(5000)), 3);
}

// Presses 12 ms apart, faster than a frame: every one moves the highlight, and a selection
// typed right after the moves runs the entry they led to.
TEST_F(E2eTest, FastPressesAreNeverDropped) {
    auto tavik = startTavik();
    waitForMenu(0);
    desktop.key("--delay 12 Down Down Down");
    waitForMenu(3);
    desktop.key("--delay 12 Up Up Up");
    waitForMenu(0);
    desktop.key("--delay 12 Down Down Return"); // "Resume emulation" with no rom: its text
    EXPECT_TRUE(desktop.waitForScreen(plainTextShown, milliseconds(1800)));
    waitForMenu(2);
    desktop.key("Escape");
    EXPECT_EQ(tavik->waitForExit(), 0);
}

// A rom that faults before it draws anything, loaded from the menu: the message shows over
// the menu's last frame and a key ends the program with 3.
TEST_F(E2eTest, FaultLoadedFromTheMenuShowsItsMessage) {
    const fs::path rom = home / "faulty.ch8";
    std::ofstream(rom, std::ios::binary).write("\x80\x08\x12\x00", 4);
    auto tavik = startTavik();
    waitForMenu(0);
    loadRomThroughChooser(rom);
    ASSERT_TRUE(desktop.waitForScreen(plainTextShown)) << "no critical message";
    desktop.key("x");
    EXPECT_EQ(tavik->waitForExit(milliseconds(5000)), 3);
}

// On an X server without a window manager nothing gives a window the focus but the program
// itself: each dialog takes the keyboard when it opens and gives it back to the main window
// when it closes, so that all of them are worked by keys here.
class BareServerTest : public E2eTest {
  protected:
    BareServerTest() : E2eTest(PrivateDisplay::WindowManager::none) {}

    // The main window has the keyboard again: the menu answers a key.
    void menuHearsKeysAt(int entry) {
        desktop.key("Down");
        waitForMenu((entry + 1) % menuEntries);
    }
};

TEST_F(BareServerTest, FileChooserTakesTheTypedPath) {
    auto tavik = startTavik();
    waitForMenu(0);
    ASSERT_NO_FATAL_FAILURE(loadRomThroughChooser(TAVIK_DEMO_ROM));
    EXPECT_TRUE(romAnimates(textRed)) << "the demo rom does not run";
    desktop.key("Escape");
    waitForMenu(0);
    menuHearsKeysAt(0);
    desktop.key("Escape");
    EXPECT_EQ(tavik->waitForExit(), 0);
}

TEST_F(BareServerTest, OptionsAndTheColourChooserTakeTheirKeys) {
    auto tavik = startTavik();
    waitForMenu(0);
    std::uint32_t color = 0;
    ASSERT_NO_FATAL_FAILURE(changeDelayAndColourInOptions(&color));
    waitForMenu(4);
    menuHearsKeysAt(4);
    desktop.key("Escape");
    EXPECT_EQ(tavik->waitForExit(), 0);
}

// A double-click on an action starts its remap, which takes the next key; Escape cancels a
// remap without closing the dialog, and the key map keeps the key picked before.
TEST_F(BareServerTest, ConfigureKeysRemapsByDoubleClickAndEscapeCancels) {
    auto tavik = startTavik();
    waitForMenu(0);
    moveTo(0, 3);
    desktop.key("Return");
    ASSERT_TRUE(desktop.waitForWindow("Configure keys"));
    const std::string dialog = desktop.findWindow("Configure keys");
    ASSERT_TRUE(desktop.waitForFocus(dialog)) << "Configure keys does not have the keyboard";
    const std::vector<int> box = desktop.geometry(dialog);
    // Halfway down the list, among the keypad's actions, on no heading.
    const int listX = box[2] / 4;
    const int listY = box[3] / 2;

    desktop.click(dialog, listX, listY, 2);
    desktop.key("k");
    desktop.click(dialog, listX, listY, 2);
    desktop.key("Escape");
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_FALSE(desktop.findWindow("Configure keys").empty())
        << "Escape closed the dialog instead of cancelling the remap";
    desktop.click(dialog, box[2] - 30, box[3] - 20); // "OK", at the right of the foot
    ASSERT_TRUE(desktop.waitForNoWindow("Configure keys"));
    const std::string stored = storedSettings();
    EXPECT_NE(stored.find("=K;"), std::string::npos)
        << "K was not picked, or Escape replaced it: " << stored;

    waitForMenu(3);
    menuHearsKeysAt(3);
    desktop.key("Escape");
    EXPECT_EQ(tavik->waitForExit(), 0);
}

// Start-up failures end with 1: no display named at all, and one that cannot be reached.
TEST(TavikExitStatus, StartupFailureEndsWithOne) {
    for (const char* display : {"", ":93"}) {
        const std::string command =
            std::string("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") +
            (*display != '\0' ? std::string("DISPLAY=") + display : std::string("-u DISPLAY")) +
            " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + TAVIK_PROGRAM +
            " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << display;
        EXPECT_EQ(WEXITSTATUS(status), 1) << "DISPLAY=" << display;
    }
}

TEST(TavikCommandLine, HelpVersionAndBadArguments) {
    EXPECT_EQ(runCommand(std::string(TAVIK_PROGRAM) + " --version"), "tavik " TAVIK_VERSION "\n");
    EXPECT_EQ(runCommand(std::string(TAVIK_PROGRAM) + " --help").rfind("Usage: tavik", 0), 0u);
    for (const char* arguments : {"--bogus", "one.ch8 two.ch8"}) {
        const std::string command = std::string(TAVIK_PROGRAM) + " " + arguments;
        const std::string message = runCommand(command + " 2>&1 >/dev/null");
        EXPECT_EQ(message.rfind("tavik: ", 0), 0u) << message;
        EXPECT_EQ(WEXITSTATUS(std::system((command + " 2>/dev/null").c_str())), 2) << arguments;
    }
}

// Installs the build under a fresh prefix in the temporary folder; false when cmake failed.
bool installInto(const fs::path& prefix) {
    fs::remove_all(prefix);
    return std::system(
               ("cmake --install " TAVIK_BUILD_DIR " --prefix " + prefix.string() + " >/dev/null")
                   .c_str()) == 0;
}

// cmake --install puts both programs, the launcher, the icon and the demo rom where a desktop
// and a shell look for them.
TEST(TavikInstall, PutsEverythingInItsPlace) {
    const fs::path prefix =
        fs::temp_directory_path() / ("tavik-install-" + std::to_string(getpid()));
    ASSERT_TRUE(installInto(prefix));
    for (const char* file :
         {"bin/tavik", "bin/tavik-headless", "share/applications/tavik.desktop",
          "share/icons/hicolor/scalable/apps/tavik.svg", "share/tavik/roms/tavik-demo.ch8"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    }
    EXPECT_EQ(runCommand((prefix / "bin/tavik").string() + " --version"),
              "tavik " TAVIK_VERSION "\n");
    std::ifstream launcher(prefix / "share/applications/tavik.desktop");
    std::stringstream text;
    text << launcher.rdbuf();
    for (const char* line : {"Exec=tavik %f\n", "Icon=tavik\n", "StartupWMClass=Tavik\n"}) {
        EXPECT_NE(text.str().find(line), std::string::npos) << line;
    }
    fs::remove_all(prefix);
}

// The installed program links no GTK: its boxes and dialogs come from the module installed
// beside it, loaded at the first box (here the one that says that the display cannot open).
// Without the module the box is SDL's, after a word that names the module it misses.
TEST(TavikInstall, TakesGtkFromTheModuleBesideIt) {
    const fs::path prefix =
        fs::temp_directory_path() / ("tavik-install-module-" + std::to_string(getpid()));
    ASSERT_TRUE(installInto(prefix));
    const std::string program = (prefix / "bin/tavik").string();
    const fs::path module = prefix / "bin" / TAVIK_GTK_MODULE_DIR / "libtavik-gtk.so";
    ASSERT_TRUE(fs::is_regular_file(module)) << module;
    const std::string libraries = runCommand("LD_TRACE_LOADED_OBJECTS=1 " + program);
    EXPECT_NE(libraries.find("libSDL2"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libgtk-3"), std::string::npos) << libraries;
    const std::string withoutDisplay =
        "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:tavik-none " + program + " 2>&1";
    for (const bool installed : {true, false}) {
        if (!installed) {
            fs::remove(module);
        }
        const std::string said = runCommand(withoutDisplay);
        EXPECT_NE(said.find("Tavik: Failed to create main window!\n"), std::string::npos) << said;
        const std::size_t missing = said.find("Tavik: GTK's boxes and dialogs cannot be loaded: ");
        EXPECT_EQ(missing != std::string::npos, !installed) << said;
        if (missing != std::string::npos) {
            EXPECT_NE(said.find("libtavik-gtk.so", missing), std::string::npos) << said;
        }
    }
    fs::remove_all(prefix);
}

} // namespace
