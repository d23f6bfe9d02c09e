// The window as the user sees it on X servers of several sizes, with and without a window
// manager: how it appears, what covers the screen, how the cells are scaled, and what comes
// back when something that lay over it goes.
#include "tests/e2e/desktop.h"
#include "tests/e2e/x_windows.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using WindowManager = PrivateDisplay::WindowManager;
using ScreenSize = PrivateDisplay::ScreenSize;

constexpr Rgb black{0, 0, 0};
constexpr Rgb white{0xFF, 0xFF, 0xFF};

// Draws an 8 x 8 checkerboard of cells at the top left of the display again and again (a draw
// and its erasing draw, which presents nothing), so that the screen always shows it.
const std::vector<std::uint8_t> checkerRom = {
    0xA2, 0x08,             // I = sprite
    0xD0, 0x18,             // draw it at (V0, V1) = (0, 0)
    0xD0, 0x18,             // erase it
    0x12, 0x02,             // again
    0xAA, 0x55, 0xAA, 0x55, // the sprite
    0xAA, 0x55, 0xAA, 0x55,
};

// The same checkerboard, then a cleared display: the last frame presented keeps the cells, and
// nothing is ever presented again.
const std::vector<std::uint8_t> drawThenClearRom = {
    0xA2, 0x08,             // I = sprite
    0xD0, 0x18,             // draw it at (0, 0)
    0x00, 0xE0,             // clear the display
    0x12, 0x06,             // stay here
    0xAA, 0x55, 0xAA, 0x55, // the sprite
    0xAA, 0x55, 0xAA, 0x55,
};

// Where the 1024 x 768 picture lies on a screen, scaled to fit and centred.
struct Picture {
    double scale;
    double left;
    double top;

    explicit Picture(ScreenSize screen)
        : scale(std::min(screen.width / 1024.0, screen.height / 768.0)),
          left((screen.width - 1024.0 * scale) / 2), top((screen.height - 768.0 * scale) / 2) {}
};

// The columns [first, last] holding anything but black, or {-1, -1}.
std::pair<int, int> litColumns(const Screenshot& shot) {
    std::pair<int, int> columns{-1, -1};
    for (int x = 0; x < shot.width; ++x) {
        for (int y = 0; y < shot.height; ++y) {
            if (!(shot.at(x, y) == black)) {
                columns.first = columns.first < 0 ? x : columns.first;
                columns.second = x;
                break;
            }
        }
    }
    return columns;
}

bool sameIn(const Screenshot& a, const Screenshot& b, const WindowShape& area) {
    if (a.width != b.width || a.height != b.height) {
        return false;
    }
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            if (!(a.at(x, y) == b.at(x, y))) {
                return false;
            }
        }
    }
    return true;
}

bool whiteIn(const Screenshot& shot, const WindowShape& area) {
    return shot.width > 0 && shot.at(area.x + area.width / 2, area.y + area.height / 2) == white &&
           shot.at(area.x, area.y) == white;
}

class WindowOnScreen {
  protected:
    WindowOnScreen(WindowManager manager, ScreenSize size) : size(size), desktop(manager, size) {
        home = useFreshUser("window-e2e");
    }
    ~WindowOnScreen() { fs::remove_all(home); }

    std::string writeRom(const std::vector<std::uint8_t>& bytes) const {
        const fs::path rom = home / "test.ch8";
        std::ofstream(rom, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return rom;
    }

    std::unique_ptr<Program> startTavik(const std::vector<std::string>& arguments = {}) {
        std::vector<std::string> command{TAVIK_PROGRAM};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return std::make_unique<Program>(command);
    }

    WindowShape wholeScreen() const { return {0, 0, size.width, size.height}; }

    const ScreenSize size;
    Desktop desktop;
    fs::path home;
};

struct Screen {
    const char* name;
    WindowManager manager;
    ScreenSize size;
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

const Screen screens[] = {
    {"Bare1280x720", WindowManager::none, {1280, 720}},
    {"Bare1920x1080", WindowManager::none, {1920, 1080}},
    {"Openbox1280x720", WindowManager::openbox, {1280, 720}},
    {"Openbox1024x768", WindowManager::openbox, {1024, 768}},
};

std::string screenName(const testing::TestParamInfo<Screen>& info) {
    return info.param.name;
}

class FullScreenWindow : public WindowOnScreen, public testing::TestWithParam<Screen> {
  protected:
    FullScreenWindow() : WindowOnScreen(GetParam().manager, GetParam().size) {}
};

// The window is mapped once, already covering the whole screen: no smaller or framed window
// first, with a window manager or without. The menu is its first picture, scaled to the
// screen's height and centred.
TEST_P(FullScreenWindow, FirstShowsTheMenuOverTheWholeScreen) {
    ASSERT_TRUE(desktop.ready()) << "no X display could be started";
    TopLevelWatch watch;
    ASSERT_TRUE(watch.watching());
    auto tavik = startTavik();
    ASSERT_TRUE(desktop.waitForScreen([](const Screenshot& shot) {
        return highlightedEntry(shot) == 0;
    })) << "the menu did not appear";

    EXPECT_EQ(desktop.geometry(desktop.findWindow("Tavik")),
              (std::vector<int>{0, 0, size.width, size.height}));
    const std::vector<WindowShape> shown = watch.shownShapes();
    EXPECT_FALSE(shown.empty());
    for (const WindowShape& shape : shown) {
        EXPECT_EQ(shape, wholeScreen()) << "a window was shown smaller than the screen";
    }

    const Screenshot shot = desktop.screenshot();
    const auto [top, bottom] = shot.litRows();
    const auto [left, right] = litColumns(shot);
    const Picture picture(size);
    // Nothing is cut: the six lines lie inside the picture, well clear of its edges, and
    // as high as the picture is scaled.
    EXPECT_GT(top, picture.top + 100 * picture.scale);
    EXPECT_LT(bottom, size.height - picture.top - 100 * picture.scale);
    EXPECT_GT(bottom - top, 250 * picture.scale);
    EXPECT_LT(bottom - top, 400 * picture.scale);
    EXPECT_NEAR((left + right) / 2.0, size.width / 2.0, size.width / 100.0);
    EXPECT_NEAR((top + bottom) / 2.0, size.height / 2.0, size.height / 40.0);

    desktop.key("Escape");
    EXPECT_NE(tavik->waitForExit(), -1);
}

// A rom refused at start-up raises its box over the menu already painted, not over an empty
// window.
TEST_P(FullScreenWindow, BoxAtStartUpStandsOverThePaintedMenu) {
    ASSERT_TRUE(desktop.ready()) << "no X display could be started";
    TopLevelWatch watch;
    ASSERT_TRUE(watch.watching());
    auto tavik = startTavik({writeRom({0x2A, 0x2A, 0x12, 0x00})});
    // The box is the one top-level window smaller than the screen.
    unsigned long box = 0;
    const auto findBox = [&] {
        box = 0;
        for (const auto& [window, shape] : watch.mappedNow()) {
            box = shape == wholeScreen() ? box : window;
        }
        return box != 0;
    };
    ASSERT_TRUE(desktop.waitForScreen([&](const Screenshot&) { return findBox(); })) << "no box";
    // The box lies over the highlighted line: the other lines are seen around it.
    EXPECT_TRUE(desktop.waitForScreen([](const Screenshot& shot) {
        return shot.count(textRed) > 1000;
    })) << "the menu is not painted under the box";
    EXPECT_TRUE(findBox()) << "the box went by itself";

    // Without a window manager nothing gives the box the keyboard: the test does.
    if (GetParam().manager == WindowManager::none) {
        runCommand("xdotool windowfocus " + std::to_string(box));
    }
    desktop.key("Return");
    ASSERT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) {
        return !findBox() && highlightedEntry(shot) == 0;
    })) << "the menu is not shown after the box";
    desktop.key("Escape");
    EXPECT_NE(tavik->waitForExit(), -1);
}

INSTANTIATE_TEST_SUITE_P(Screens, FullScreenWindow, testing::ValuesIn(screens), screenName);

class ScaledCells : public WindowOnScreen, public testing::TestWithParam<Screen> {
  protected:
    ScaledCells() : WindowOnScreen(GetParam().manager, GetParam().size) {}
};

// Every cell is scaled as a whole: a square of one colour, the colour of its own cell, with no
// blend of its neighbours along its edges.
TEST_P(ScaledCells, AreSolidSquaresOfOneColour) {
    ASSERT_TRUE(desktop.ready()) << "no X display could be started";
    auto tavik = startTavik({writeRom(checkerRom)});
    Screenshot shot;
    ASSERT_TRUE(desktop.waitForScreen([&](const Screenshot& taken) {
        shot = taken;
        return taken.count(textRed) > 1000 && taken.count(menuGreen) == 0;
    })) << "the rom's cells did not appear";

    const int nonCellColours = shot.width * shot.height - shot.count(textRed) - shot.count(black);
    EXPECT_EQ(nonCellColours, 0) << "pixels of blended colours";

    const Picture picture(size);
    const double cell = 16 * picture.scale; // the cells are 16 pixels in the 64 x 32 mode
    const double displayTop = picture.top + 128 * picture.scale;
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            // Row and column 8 lie beside the checkerboard, unlit.
            const bool lit = row < 8 && column < 8 && (row + column) % 2 == 0;
            const int x0 = static_cast<int>(std::ceil(picture.left + column * cell));
            const int x1 = static_cast<int>(std::floor(picture.left + (column + 1) * cell));
            const int y0 = static_cast<int>(std::ceil(displayTop + row * cell));
            const int y1 = static_cast<int>(std::floor(displayTop + (row + 1) * cell));
            int wrong = 0;
            // The pixels wholly inside the cell, short of a pixel that rounding may give to
            // either side.
            for (int y = y0 + 1; y < y1 - 1; ++y) {
                for (int x = x0 + 1; x < x1 - 1; ++x) {
                    wrong += !(shot.at(x, y) == (lit ? textRed : black));
                }
            }
            EXPECT_EQ(wrong, 0) << "cell " << column << ", " << row;
        }
    }
    // Along a row of the checkerboard the cells alternate in runs of the scaled size.
    const int y = static_cast<int>(displayTop + cell / 2);
    std::vector<int> runs{1};
    for (int x = static_cast<int>(std::ceil(picture.left)) + 1; x < picture.left + 8 * cell; ++x) {
        if (shot.at(x, y) == shot.at(x - 1, y)) {
            ++runs.back();
        } else {
            runs.push_back(1);
        }
    }
    ASSERT_EQ(runs.size(), 8u);
    for (int run : runs) {
        EXPECT_LE(std::abs(run - cell), 1.0) << run << " pixels for a cell of " << cell;
    }
    desktop.key("Escape");
    ASSERT_TRUE(desktop.waitForScreen(menuShown));
    desktop.key("Escape");
    EXPECT_NE(tavik->waitForExit(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScaledCells,
    testing::Values(screens[0], screens[1], screens[2],
                    Screen{"Openbox1920x1080", WindowManager::openbox, {1920, 1080}}),
    screenName);

class WholeNumberCells : public WindowOnScreen, public testing::Test {
  protected:
    WholeNumberCells() : WindowOnScreen(WindowManager::openbox, {1920, 1080}) {}
};

// With whole-number scaling stored, the picture is shown at its own size in the middle of a
// screen it would otherwise be scaled up to fill, and every cell is a square of 16 by 16.
TEST_F(WholeNumberCells, AreEqualSquaresInTheCentredPicture) {
    ASSERT_TRUE(desktop.ready()) << "no X display could be started";
    fs::create_directories(home / "config" / "Brannick");
    std::ofstream(home / "config" / "Brannick" / "Tavik.conf")
        << "[Values]\nWhole-number scaling=1\n";
    auto tavik = startTavik({writeRom(checkerRom)});
    Screenshot shot;
    ASSERT_TRUE(desktop.waitForScreen([&](const Screenshot& taken) {
        shot = taken;
        return taken.count(textRed) > 1000 && taken.count(menuGreen) == 0;
    })) << "the rom's cells did not appear";
    const int left = (1920 - 1024) / 2;
    const int displayTop = (1080 - 768) / 2 + 128;
    EXPECT_EQ(shot.count(textRed), 32 * 16 * 16) << "32 cells of 16 x 16 pixels";
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            const bool lit = row < 8 && column < 8 && (row + column) % 2 == 0;
            int wrong = 0;
            for (int y = displayTop + row * 16; y < displayTop + (row + 1) * 16; ++y) {
                for (int x = left + column * 16; x < left + (column + 1) * 16; ++x) {
                    wrong += !(shot.at(x, y) == (lit ? textRed : black));
                }
            }
            EXPECT_EQ(wrong, 0) << "cell " << column << ", " << row;
        }
    }
    desktop.key("Escape");
    desktop.key("Escape");
    EXPECT_NE(tavik->waitForExit(), -1);
}

class WindowModeToggle : public WindowOnScreen, public testing::TestWithParam<Screen> {
  protected:
    WindowModeToggle() : WindowOnScreen(GetParam().manager, GetParam().size) {}

    WindowShape tavikShape() const {
        const std::vector<int> g = desktop.geometry(desktop.findWindow("Tavik"));
        return g.size() == 4 ? WindowShape{g[0], g[1], g[2], g[3]} : WindowShape{};
    }

    // Waits until the window has `done` shape; false after the usual limit.
    bool waitForShape(const std::function<bool(const WindowShape&)>& done) const {
        return desktop.waitForScreen([&](const Screenshot&) { return done(tavikShape()); });
    }
};

// Alt+Return takes the menu from the whole screen into a window on the desktop and back, where
// it shows the same picture as before; the Return of the chord runs no menu entry. The window's
// place is kept in the settings, and the next run started in a window takes it.
TEST_P(WindowModeToggle, GoesToAWindowAndBackWithTheSamePicture) {
    ASSERT_TRUE(desktop.ready()) << "no X display could be started";
    auto tavik = startTavik();
    Screenshot fullScreen;
    ASSERT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) {
        fullScreen = shot;
        return highlightedEntry(shot) == 0;
    })) << "the menu did not appear";
    ASSERT_EQ(tavikShape(), wholeScreen());

    desktop.key("alt+Return");
    ASSERT_TRUE(waitForShape([&](const WindowShape& shape) {
        return shape.width > 0 && shape.width < size.width && shape.height < size.height;
    })) << "no window: "
        << testing::PrintToString(tavikShape());
    const WindowShape windowed = tavikShape();
    EXPECT_NEAR(static_cast<double>(windowed.width) / windowed.height, 4.0 / 3.0, 0.02);
    // The menu is drawn again in the window, scaled to it.
    EXPECT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) {
        int green = 0;
        const int bottom = std::min(windowed.y + windowed.height, shot.height);
        const int right = std::min(windowed.x + windowed.width, shot.width);
        for (int y = std::max(windowed.y, 0); y < bottom; ++y) {
            for (int x = std::max(windowed.x, 0); x < right; ++x) {
                green += shot.at(x, y) == menuGreen;
            }
        }
        return green > 0 && green == shot.count(menuGreen);
    })) << "the menu is not shown in the window";

    desktop.key("alt+Return");
    ASSERT_TRUE(waitForShape([&](const WindowShape& shape) { return shape == wholeScreen(); }))
        << "not full screen again: " << testing::PrintToString(tavikShape());
    EXPECT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) { return shot == fullScreen; }))
        << "full screen again, the picture is not the one before";
    EXPECT_EQ(desktop.countWindows("Open"), 0) << "Return ran the menu's Load rom";

    desktop.key("Escape");
    ASSERT_NE(tavik->waitForExit(), -1);
    std::ifstream settings(home / "config" / "Brannick" / "Tavik.conf");
    const std::string stored{std::istreambuf_iterator<char>(settings), {}};
    EXPECT_NE(stored.find("Window width=" + std::to_string(windowed.width) + "\n"),
              std::string::npos)
        << stored;

    tavik = startTavik({"--windowed"});
    ASSERT_TRUE(desktop.waitForWindow("Tavik"));
    EXPECT_TRUE(waitForShape([&](const WindowShape& shape) {
        return shape.width == windowed.width && shape.height == windowed.height;
    })) << testing::PrintToString(tavikShape())
        << " instead of " << testing::PrintToString(windowed);
    desktop.key("Escape");
    EXPECT_NE(tavik->waitForExit(), -1);
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowModeToggle, testing::Values(screens[0], screens[2]),
                         screenName);

// The stored place is the window's own, not its frame's: under a window manager, every start in
// a window and every Alt+Return round trip puts the window where it was, however many.
TEST_P(WindowModeToggle, TheWindowStaysInItsPlaceOverStartsAndRoundTrips) {
    ASSERT_TRUE(desktop.ready()) << "no X display could be started";
    const auto settled = [&] {
        // The window manager frames and places a window after it is mapped: the shape is read
        // once two readings in a row agree.
        WindowShape last{};
        WindowShape now{};
        EXPECT_TRUE(waitForShape([&](const WindowShape& shape) {
            last = now;
            now = shape;
            return shape.width > 0 && shape.width < size.width && shape == last;
        })) << testing::PrintToString(now);
        return now;
    };
    auto tavik = startTavik({"--windowed"});
    ASSERT_TRUE(desktop.waitForWindow("Tavik"));
    const WindowShape first = settled();
    desktop.key("Escape");
    ASSERT_NE(tavik->waitForExit(), -1);
    for (int start = 0; start < 3; ++start) {
        tavik = startTavik({"--windowed"});
        ASSERT_TRUE(desktop.waitForWindow("Tavik"));
        EXPECT_EQ(settled(), first) << "start " << start;
        for (int trip = 0; trip < 2; ++trip) {
            desktop.key("alt+Return");
            ASSERT_TRUE(waitForShape([&](const WindowShape& shape) {
                return shape == wholeScreen();
            })) << "not full screen: "
                << testing::PrintToString(tavikShape());
            desktop.key("alt+Return");
            EXPECT_EQ(settled(), first) << "start " << start << ", round trip " << trip;
        }
        desktop.key("Escape");
        ASSERT_NE(tavik->waitForExit(), -1);
    }
}

class ExposedWindow : public WindowOnScreen, public testing::Test {
  protected:
    ExposedWindow() : WindowOnScreen(WindowManager::openbox, {1024, 768}) {}

    // Lays a window over `area`, sees it on screen, takes it away again, and waits for the
    // screen to be `before` there once more.
    bool repaintedAfterCovering(const WindowShape& area, const Screenshot& before) {
        {
            CoveringWindow cover(area);
            if (!desktop.waitForScreen(
                    [&](const Screenshot& shot) { return whiteIn(shot, area); })) {
                ADD_FAILURE() << "the covering window did not appear";
                return false;
            }
        }
        return desktop.waitForScreen(
            [&](const Screenshot& shot) { return sameIn(shot, before, area); });
    }
};

// A window that lay over Tavik's goes: what it covered comes back from the last frame, though
// the rom's display is dark by then and presents nothing.
TEST_F(ExposedWindow, IsRepaintedFromTheLastFrame) {
    ASSERT_TRUE(desktop.ready()) << "no X display could be started";
    auto tavik = startTavik({writeRom(drawThenClearRom)});
    Screenshot before;
    ASSERT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) {
        before = shot;
        return shot.count(textRed) == 32 * 16 * 16;
    })) << "the rom's cells did not appear";
    EXPECT_TRUE(repaintedAfterCovering({0, 100, 400, 300}, before))
        << "the covered part was not repainted";
    desktop.key("Escape");
    ASSERT_TRUE(desktop.waitForScreen(menuShown));
    desktop.key("Escape");
    EXPECT_NE(tavik->waitForExit(), -1);
}

// The same while a dialog's own loop runs: the menu behind the Options dialog comes back.
TEST_F(ExposedWindow, IsRepaintedWhileADialogIsOpen) {
    ASSERT_TRUE(desktop.ready()) << "no X display could be started";
    auto tavik = startTavik();
    ASSERT_TRUE(
        desktop.waitForScreen([](const Screenshot& shot) { return highlightedEntry(shot) == 0; }));
    for (int entry : {5, 4}) { // up from "Load rom" to "Quit", then to "Options"
        desktop.key("Up");
        ASSERT_TRUE(desktop.waitForScreen(
            [entry](const Screenshot& shot) { return highlightedEntry(shot) == entry; }));
    }
    desktop.key("Return");
    ASSERT_TRUE(desktop.waitForWindow("Options"));
    const std::vector<int> dialog = desktop.geometry(desktop.findWindow("Options"));
    // The band above the dialog. The dialog may hide nearly all of the menu; once some of it
    // is seen the window's frame is drawn, and the band, black or not, must come back as it was:
    // a window that is not repainted keeps the covering window's white.
    const WindowShape above{0, 0, 1024, dialog[1] - 40};
    Screenshot before;
    ASSERT_TRUE(desktop.waitForScreen([&](const Screenshot& shot) {
        before = shot;
        return shot.count(textRed) + shot.count(menuGreen) > 0;
    })) << "no part of the menu is seen beside the dialog";
    EXPECT_TRUE(repaintedAfterCovering(above, before)) << "the covered part was not repainted";
    EXPECT_EQ(desktop.countWindows("Options"), 1); // the dialog's loop was running all along
    // Where the keyboard focus goes once the covering window has gone is not this test's
    // concern: the program is ended by the test's own hand.
}

} // namespace

namespace {

// Started where DISPLAY names a server that is not there, the program says which display it
// could not open, in boxes dismissed with their button (and on standard error, where the
// boxes cannot be shown): no key to press.
TEST(TavikWithoutDisplay, NamesTheDisplayItCannotOpen) {
    int number = 93;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
        ++number;
    }
    const std::string display = ":" + std::to_string(number);
    const std::string said =
        runCommand("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=" + display +
                   " XDG_RUNTIME_DIR=" + fs::temp_directory_path().string() +
                   " " TAVIK_PROGRAM " 2>&1 >/dev/null");
    EXPECT_NE(said.find("Tavik: Failed to create main window!\n"), std::string::npos) << said;
    EXPECT_NE(said.find("Error: Cannot open display " + display + ".\n"), std::string::npos)
        << said;
    EXPECT_EQ(said.find("Press any key"), std::string::npos) << said;
}

} // namespace
