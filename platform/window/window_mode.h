#pragma once

// Whether the main window covers the screen or is a window of the desktop, and the place it
// takes as a window. Main thread only.

struct SDL_Window;

// A window's client area on the desktop: where it lies and its size.
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowPlace&) const = default;
};

// Creates the hidden window "Tavik" in its final mode: full screen on the first display at
// the display's own size, or with `windowed` a 1024 x 768 window, which a windowed place set
// before it is shown moves. Null on failure, with SDL's reason.
SDL_Window* createWindowInMode(bool windowed);

// Writes on the window, hidden and about to be shown for the first time, the state it is to be
// mapped with (X11's full-screen state); nothing for a window.
void announceModeBeforeMapping();

// Switches the main window between full screen, on the display it lies on, and a window at
// the windowed place. A window that goes full screen keeps its place as the windowed place
// first. Nothing before the window exists.
void toggleMainWindowMode();

// The place that the main window takes as a window: the one it has now while it is one, else
// what it last had as one or what setWindowedPlace gave. False when there is none yet (a
// window that never was one, no place set).
bool windowedPlace(WindowPlace* place);

// After the window manager framed the window: a window that was moved to its place and lies
// there shifted by its frame's edges (the manager put the frame's corner there) is moved again,
// so that the window itself takes the place. Called after each pump of the window's events;
// does nothing once the window took its place or was moved elsewhere.
void settleWindowPlace();

// The place for the window mode, as remembered from an earlier run. A place that lies on no
// display or is too small to use is ignored. A hidden window (before it is first shown) that
// is a window takes it at once.
void setWindowedPlace(const WindowPlace& place);
