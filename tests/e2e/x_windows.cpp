/*
 * Follows the root window's children over an X connection of its own, and can lay a plain window
 * over them. The watch has no thread: its constructor selects the root's events, they wait on the
 * connection, and both queries first drain them through readEvents into the shared Tracked record.
 * That record is therefore as fresh as the last query. When the display cannot be opened,
 * connection stays null and the queries return empty lists.
 */
#include "tests/e2e/x_windows.h"

#include <X11/Xlib.h>
#include <map>
#include <set>

void PrintTo(const WindowShape& shape, std::ostream* out) {
    *out << shape.width << " x " << shape.height << " + " << shape.x << " + " << shape.y;
}

struct TopLevelWatch::Tracked {
    std::map<Window, WindowShape> shapes; // the root's children, mapped or not
    // Each id here also has an entry in shapes: a map event inserts it only once the shape is
    // known, and the shape is never erased without it. The lookup in mappedNow relies on that, as
    // operator[] would otherwise invent an empty shape.
    std::set<Window> mapped;
    std::vector<WindowShape> shown;
};

namespace {

Display* display(void* connection) {
    return static_cast<Display*>(connection);
}

// A window looked up just as it goes is an error of the X protocol, which by default ends the
// process; for a watch it only means that the window is gone.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

TopLevelWatch::TopLevelWatch() : tracked(new Tracked) {
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) {
        return;
    }
    // Xlib keeps one error handler for the whole process, so this one also covers other
    // connections and outlives the watch.
    XSetErrorHandler(ignoreError);
    XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
    // Waits until the server has handled the selection, so a window mapped after the constructor
    // returns is certain to be reported.
    XSync(x, False);
    connection = x;
}

TopLevelWatch::~TopLevelWatch() {
    if (connection != nullptr) {
        XCloseDisplay(display(connection));
    }
    delete tracked;
}

std::vector<WindowShape> TopLevelWatch::shownShapes() {
    readEvents();
    return tracked->shown;
}

std::vector<std::pair<unsigned long, WindowShape>> TopLevelWatch::mappedNow() {
    readEvents();
    std::vector<std::pair<unsigned long, WindowShape>> windows;
    for (Window window : tracked->mapped) {
        windows.emplace_back(window, tracked->shapes[window]);
    }
    return windows;
}

void TopLevelWatch::readEvents() {
    if (connection == nullptr) {
        return;
    }
    Display* x = display(connection);
    const Window root = DefaultRootWindow(x);
    // The round trip brings in every event the server sent before answering; False keeps the
    // queued events instead of discarding them.
    XSync(x, False);
    while (XPending(x) > 0) {
        XEvent event;
        XNextEvent(x, &event);
        switch (event.type) {
        case CreateNotify:
            if (event.xcreatewindow.parent == root) {
                const XCreateWindowEvent& e = event.xcreatewindow;
                tracked->shapes[e.window] = {e.x, e.y, e.width, e.height};
            }
            break;
        case ConfigureNotify:
            if (event.xconfigure.event == root) {
                const XConfigureEvent& e = event.xconfigure;
                tracked->shapes[e.window] = {e.x, e.y, e.width, e.height};
                // A window made 100 x 50 at 0, 0 and moved to 10, 20 before its map adds nothing
                // here; the map then records 100 x 50 + 10 + 20.
                if (tracked->mapped.count(e.window) != 0) {
                    tracked->shown.push_back(tracked->shapes[e.window]);
                }
            }
            break;
        case MapNotify:
            if (event.xmap.event == root) {
                const Window window = event.xmap.window;
                XWindowAttributes attributes;
                // A window made before the watch started is looked up; one already gone is
                // not seen by anyone either.
                if (tracked->shapes.count(window) == 0 &&
                    XGetWindowAttributes(x, window, &attributes) != 0) {
                    tracked->shapes[window] = {attributes.x, attributes.y, attributes.width,
                                               attributes.height};
                }
                if (tracked->shapes.count(window) != 0) {
                    tracked->mapped.insert(window);
                    tracked->shown.push_back(tracked->shapes[window]);
                }
            }
            break;
        case UnmapNotify:
            if (event.xunmap.event == root) {
                // The shape stays, so a later map of the same window needs no lookup.
                tracked->mapped.erase(event.xunmap.window);
            }
            break;
        case ReparentNotify:
            // A window taken into a window manager's frame is no longer a top-level one.
            if (event.xreparent.event == root && event.xreparent.parent != root) {
                tracked->mapped.erase(event.xreparent.window);
                tracked->shapes.erase(event.xreparent.window);
            }
            break;
        case DestroyNotify:
            if (event.xdestroywindow.event == root) {
                tracked->mapped.erase(event.xdestroywindow.window);
                tracked->shapes.erase(event.xdestroywindow.window);
            }
            break;
        default:
            break;
        }
    }
}

CoveringWindow::CoveringWindow(const WindowShape& shape) {
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) {
        return;
    }
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(x, DefaultScreen(x));
    // Width and height must be above zero, as X refuses a window without an area.
    window =
        XCreateWindow(x, DefaultRootWindow(x), shape.x, shape.y, static_cast<unsigned>(shape.width),
                      static_cast<unsigned>(shape.height), 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(x, window);
    // The server has created and mapped the window by the time the constructor returns.
    XSync(x, False);
    connection = x;
}

CoveringWindow::~CoveringWindow() {
    if (connection != nullptr) {
        XDestroyWindow(display(connection), window);
        XCloseDisplay(display(connection));
    }
}
