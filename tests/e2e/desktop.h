#pragma once

#include "tests/support/private_display.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <sys/types.h>
#include <vector>

// A private X desktop for driving the real program as a user would: Xvfb on a display number
// of its own with openbox (which gives full screen and the keyboard focus), xdotool for the
// keyboard and mouse, and ImageMagick's import for screenshots.

using std::chrono::milliseconds;

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb textRed{0xFF, 0x00, 0x00};
inline constexpr Rgb menuGreen{0x00, 0xFF, 0x00};

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    Rgb at(int x, int y) const;
    // Pixels of exactly `color` in rows [top, bottom).
    int count(Rgb color, int top = 0, int bottom = -1) const;
    // The mean row of the pixels of `color`, or -1 when there is none.
    double meanRow(Rgb color) const;
    // The rows [first, last] holding anything but black, or {-1, -1}.
    std::pair<int, int> litRows() const;
    bool operator==(const Screenshot&) const = default;
};

// The menu's six lines on screen, red with one green.
bool menuShown(const Screenshot& shot);
// The highlighted entry of the menu on screen, 0 to 5, or -1 without the menu.
int highlightedEntry(const Screenshot& shot);

class Desktop {
  public:
    // A desktop with openbox unless told, 1024 x 768 unless told.
    explicit Desktop(PrivateDisplay::WindowManager manager = PrivateDisplay::WindowManager::openbox,
                     PrivateDisplay::ScreenSize size = {1024, 768}) {
        server.start(manager, size);
    }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool ready() const { return !server.name().empty(); }
    const std::string& display() const { return server.name(); }

    Screenshot screenshot() const;
    // Screenshots until `done` holds for one; false after `limit`.
    bool waitForScreen(const std::function<bool(const Screenshot&)>& done,
                       milliseconds limit = milliseconds(10000)) const;

    // The id of the visible window titled exactly `title`, or empty.
    std::string findWindow(const std::string& title) const;
    // How many visible windows are titled exactly `title`.
    int countWindows(const std::string& title) const;
    bool waitForWindow(const std::string& title, milliseconds limit = milliseconds(10000)) const;
    bool waitForNoWindow(const std::string& title, milliseconds limit = milliseconds(10000)) const;
    // The window's client area on the screen: x, y, width, height.
    std::vector<int> geometry(const std::string& window) const;

    void key(const std::string& keys) const;
    // Holds `key` down for `held`, as a person's press lasts, so that a program that reads its
    // keys between bursts of work sees it down even on a busy machine.
    void press(const std::string& key, milliseconds held = milliseconds(100)) const;
    void type(const std::string& text) const;
    // `times` left clicks at (x, y) inside `window`'s client area (2: a double-click).
    void click(const std::string& window, int x, int y, int times = 1) const;
    // Waits until `window` or a window inside it has the keyboard focus; false after `limit`.
    bool waitForFocus(const std::string& window, milliseconds limit = milliseconds(10000)) const;

  private:
    PrivateDisplay server;
};

// The program under test, started with the environment of the calling process.
class Program {
  public:
    explicit Program(const std::vector<std::string>& arguments);
    ~Program(); // a program still running is killed
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Waits for the program to end; its exit status, or -1 when it was still running after
    // `limit` (it is then killed) or was ended by a signal.
    int waitForExit(milliseconds limit = milliseconds(15000));

    // The process id while it runs.
    pid_t id() const { return pid; }

  private:
    pid_t pid = -1;
};

// Gives the programs started from here a user of their own, with no settings yet, in a new
// temporary folder named after `kind`, this process and the running test, which it returns:
// settings, data and cache folders, GTK's settings in memory, no sound device, and LeakSanitizer
// off (SDL unloads the X11 libraries it opened when its video shuts down, after which LeakSanitizer
// can no longer name the library that kept an allocation and no suppression matches it; leaks of
// Tavik's own code are checked by the headless tests).
std::filesystem::path useFreshUser(const std::string& kind);

// Runs a shell command; its standard output.
std::string runCommand(const std::string& command);
