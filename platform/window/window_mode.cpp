#include "platform/window/window_mode.h"

#include "platform/window/window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <cstring>

namespace {

// The size of the picture, which a window that does not take the screen shows unscaled.
constexpr int windowedWidth = 1024;
constexpr int windowedHeight = 768;
// Below this a window shows nothing readable: a stored place that small was not the user's.
constexpr int smallestSide = 64;

// The window covers the screen now; on X11 by its borderless size and the full-screen state it
// carries (see createFullScreen), elsewhere in SDL's own desktop full-screen mode.
bool fullScreen = false;
bool onX11 = false;
WindowPlace place;
bool placeKnown = false;
// The window's own top-left corner that the last move asked for, and how many more times it
// may be asked for. A move asked for before the window manager framed the window puts the
// frame's corner there (X11's north-west gravity), the window itself lower and to the right by
// the frame's edges; the place read back, and kept, is the window's own, so a window left
// there would creep down the screen at every start and every round trip through full screen.
int placingTries = 0;
SDL_Point askedCorner{};

bool hidden() {
    return (SDL_GetWindowFlags(mainWindow) & SDL_WINDOW_HIDDEN) != 0;
}

// The place as it lies on a display now: a place on a screen that has gone is moved to the
// middle of the first display, keeping its size.
WindowPlace onSomeDisplay(const WindowPlace& wanted) {
    const SDL_Rect rect{wanted.x, wanted.y, wanted.width, wanted.height};
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_HasIntersection(&rect, &bounds)) {
            return wanted;
        }
    }
    return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, wanted.width, wanted.height};
}

void noteCurrentPlace() {
    SDL_GetWindowPosition(mainWindow, &place.x, &place.y);
    SDL_GetWindowSize(mainWindow, &place.width, &place.height);
    placeKnown = true;
}

// The picture's own size, or as much of it as nine tenths of the display the window lies on
// hold, centred there: a first window that is as large as a small screen could not be moved.
WindowPlace firstPlace() {
    SDL_Rect bounds{0, 0, windowedWidth, windowedHeight};
    const int display = SDL_GetWindowDisplayIndex(mainWindow);
    SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &bounds);
    const double scale =
        std::min({1.0, 0.9 * bounds.w / windowedWidth, 0.9 * bounds.h / windowedHeight});
    const int width = static_cast<int>(windowedWidth * scale);
    const int height = static_cast<int>(windowedHeight * scale);
    return {bounds.x + (bounds.w - width) / 2, bounds.y + (bounds.h - height) / 2, width, height};
}

void moveToPlace() {
    const WindowPlace target = placeKnown ? onSomeDisplay(place) : firstPlace();
    SDL_SetWindowSize(mainWindow, target.width, target.height);
    SDL_SetWindowPosition(mainWindow, target.x, target.y);
    placingTries = target.x != SDL_WINDOWPOS_CENTERED ? 2 : 0;
    askedCorner = {target.x, target.y};
}

// The window made in its final mode and size while still hidden is mapped once, already
// covering the screen. A window sized later is first shown at its first size (and framed by
// the window manager), and a server without a window manager never resizes it at all. The
// first display is the one taken, as SDL's own full-screen mode does.
//
// On X11 the window covers the screen without SDL's full-screen mode: it is borderless at the
// screen's bounds and carries the full-screen state written before it is mapped (see
// announceModeBeforeMapping). Shown in SDL's mode, it would be asked for full screen again once
// mapped, and SDL then waits 100 ms for the window manager to change a window that is already
// full screen, or for a manager that is not there, before the first frame can appear.
SDL_Window* createFullScreen() {
    SDL_Rect bounds{0, 0, windowedWidth, windowedHeight};
    SDL_GetDisplayBounds(0, &bounds);
    return SDL_CreateWindow("Tavik", bounds.x, bounds.y, bounds.w, bounds.h,
                            SDL_WINDOW_HIDDEN |
                                (onX11 ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_FULLSCREEN_DESKTOP));
}

SDL_Window* createWindowed() {
    return SDL_CreateWindow("Tavik", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                            windowedWidth, windowedHeight,
                            SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
}

struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

bool x11Window(X11Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(mainWindow, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    *window = {info.info.x11.display, info.info.x11.window};
    return true;
}

// A mapped window asks the window manager to change its state, as the Extended Window Manager
// Hints have it; without a manager nobody answers, and the window's size alone makes it cover
// the screen or not.
void askForFullScreenState(bool on) {
    X11Window x11;
    if (!x11Window(&x11)) {
        return;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = x11.window;
    event.xclient.message_type = XInternAtom(x11.display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = on ? 1 : 0; // _NET_WM_STATE_ADD or _NET_WM_STATE_REMOVE
    event.xclient.data.l[1] =
        static_cast<long>(XInternAtom(x11.display, "_NET_WM_STATE_FULLSCREEN", False));
    event.xclient.data.l[3] = 1; // asked by an application
    XSendEvent(x11.display, DefaultRootWindow(x11.display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(x11.display);
}

void enterFullScreen() {
    noteCurrentPlace();
    placingTries = 0;
    if (!onX11) {
        SDL_SetWindowFullscreen(mainWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    const int display = SDL_GetWindowDisplayIndex(mainWindow);
    SDL_Rect bounds{0, 0, windowedWidth, windowedHeight};
    SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds);
    SDL_SetWindowBordered(mainWindow, SDL_FALSE);
    SDL_SetWindowPosition(mainWindow, bounds.x, bounds.y);
    SDL_SetWindowSize(mainWindow, bounds.w, bounds.h);
    askForFullScreenState(true);
}

void leaveFullScreen() {
    if (onX11) {
        // The manager first gives the window back the size it had before full screen, which
        // for a window that started full screen is the screen's; the place follows after.
        askForFullScreenState(false);
        SDL_SetWindowBordered(mainWindow, SDL_TRUE);
    } else {
        SDL_SetWindowFullscreen(mainWindow, 0);
    }
    SDL_SetWindowResizable(mainWindow, SDL_TRUE);
    moveToPlace();
}

} // namespace

SDL_Window* createWindowInMode(bool windowed) {
    onX11 = std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
    fullScreen = !windowed;
    return windowed ? createWindowed() : createFullScreen();
}

// SDL asks an X11 window manager for full screen only once the window is mapped, so the
// manager first maps it framed, as an ordinary window, and takes it to full screen a moment
// later. The state written on the window before it is mapped is the one the manager maps it
// with. The window must be SDL's final one: creating an OpenGL renderer replaces the window.
void announceModeBeforeMapping() {
    X11Window x11;
    if (!fullScreen || !onX11 || !x11Window(&x11)) {
        return;
    }
    const Atom state = XInternAtom(x11.display, "_NET_WM_STATE", False);
    Atom fullScreenState = XInternAtom(x11.display, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(x11.display, x11.window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&fullScreenState), 1);
}

void toggleMainWindowMode() {
    if (mainWindow == nullptr) {
        return;
    }
    if (fullScreen) {
        leaveFullScreen();
    } else {
        enterFullScreen();
    }
    fullScreen = !fullScreen;
}

bool windowedPlace(WindowPlace* current) {
    if (mainWindow != nullptr && !fullScreen) {
        noteCurrentPlace();
    }
    if (placeKnown) {
        *current = place;
    }
    return placeKnown;
}

void settleWindowPlace() {
    if (placingTries == 0 || fullScreen || mainWindow == nullptr || hidden()) {
        return;
    }
    int top = 0;
    int left = 0;
    if (SDL_GetWindowBordersSize(mainWindow, &top, &left, nullptr, nullptr) != 0 ||
        (top == 0 && left == 0)) {
        return; // not framed yet, or never: the window lies where it was asked to
    }
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(mainWindow, &x, &y);
    if (x != askedCorner.x + left || y != askedCorner.y + top) {
        placingTries = 0; // where it was asked to be, or moved by the user since
        return;
    }
    // The frame took the place. SDL moves a window whose frame it knows by the window's own
    // corner, so the same place asked once more is the window's; where it is not, the frame is
    // moved up and left by its edges.
    --placingTries;
    if (placingTries > 0) {
        SDL_SetWindowPosition(mainWindow, askedCorner.x, askedCorner.y);
    } else {
        SDL_SetWindowPosition(mainWindow, askedCorner.x - left, askedCorner.y - top);
    }
}

void setWindowedPlace(const WindowPlace& wanted) {
    if (wanted.width < smallestSide || wanted.height < smallestSide) {
        return;
    }
    place = wanted;
    placeKnown = true;
    if (mainWindow != nullptr && !fullScreen && hidden()) {
        moveToPlace();
    }
}
