#pragma once

#include <ostream>
#include <string>
#include <vector>

// Looks at the X display below the program under test, as another X client does.

// A top-level window's place and size at one moment.
struct WindowShape {
    int x, y, width, height;
    bool operator==(const WindowShape&) const = default;
};
// "width x height + x + y", for the tests' messages.
void PrintTo(const WindowShape& shape, std::ostream* out);

// Records every shape that a top-level window of the display had while it was mapped, from
// the watch's start on. The X server queues the events for the watch however fast the windows
// come and go, so a window that is shown for a moment is seen all the same.
class TopLevelWatch {
  public:
    // Starts watching the display DISPLAY names.
    TopLevelWatch();
    ~TopLevelWatch();
    TopLevelWatch(const TopLevelWatch&) = delete;
    TopLevelWatch& operator=(const TopLevelWatch&) = delete;

    bool watching() const { return connection != nullptr; }
    // The shapes of the mapped top-level windows since the start: one at each map and one at
    // each move or resize of a mapped window.
    std::vector<WindowShape> shownShapes();
    // The top-level windows mapped now, by their X ids.
    std::vector<std::pair<unsigned long, WindowShape>> mappedNow();

  private:
    void readEvents();

    struct Tracked;
    void* connection = nullptr;
    Tracked* tracked = nullptr;
};

// A plain white window above everything else, as a window of another program lying over part
// of the screen; it goes when the object goes. The window manager does not take it.
class CoveringWindow {
  public:
    explicit CoveringWindow(const WindowShape& shape);
    ~CoveringWindow();
    CoveringWindow(const CoveringWindow&) = delete;
    CoveringWindow& operator=(const CoveringWindow&) = delete;

  private:
    void* connection = nullptr;
    unsigned long window = 0;
};
