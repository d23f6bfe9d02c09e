/*
 * Plays the source of an XDND drop within one blocking call. dropUri opens a connection and builds
 * a Source, whose hidden window signs the messages and owns the selection; it then sends enter and
 * position, waits for the status, sends the drop and waits for finished. The target may ask for
 * the data during either wait, so awaitMessage answers such requests while it looks for its
 * message.
 */
#include "tests/e2e/xdnd_source.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The highest version of the protocol spoken here.
constexpr long xdndVersion = 5;

// Atom numbers belong to one X server, so they are interned per connection. False creates a name
// the server does not know yet.
struct Atoms {
    explicit Atoms(Display* x)
        : aware(XInternAtom(x, "XdndAware", False)), enter(XInternAtom(x, "XdndEnter", False)),
          position(XInternAtom(x, "XdndPosition", False)),
          status(XInternAtom(x, "XdndStatus", False)), drop(XInternAtom(x, "XdndDrop", False)),
          finished(XInternAtom(x, "XdndFinished", False)),
          selection(XInternAtom(x, "XdndSelection", False)),
          copy(XInternAtom(x, "XdndActionCopy", False)),
          uriList(XInternAtom(x, "text/uri-list", False)) {}
    Atom aware, enter, position, status, drop, finished, selection, copy, uriList;
};

class Source {
  public:
    Source(Display* x, Window target, const std::string& uri)
        : x(x), atoms(x), target(target), uri(uri),
          window(XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0)) {
        // Ownership is taken before any message goes out, because the target may ask for the data
        // as soon as it hears of the drag.
        XSetSelectionOwner(x, atoms.selection, window, CurrentTime);
    }
    ~Source() { XDestroyWindow(x, window); }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    // The version the target speaks, 0 when it takes no drops.
    long targetVersion() const {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        long version = 0;
        // Reads a single 32-bit item. A missing property, or one of another type, still returns
        // Success but with a count of 0, so the version stays 0.
        if (XGetWindowProperty(x, target, atoms.aware, 0, 1, False, XA_ATOM, &type, &format, &count,
                               &after, &data) == Success &&
            data != nullptr && count == 1) {
            // Xlib hands over 32-bit items as longs, whatever the size of a long, hence the read
            // through Atom.
            version = static_cast<long>(*reinterpret_cast<Atom*>(data));
        }
        if (data != nullptr) {
            XFree(data);
        }
        return version;
    }

    void send(Atom message, long l1, long l2, long l3, long l4) const {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.display = x;
        event.xclient.window = target;
        event.xclient.message_type = message;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(window);
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[3] = l3;
        event.xclient.data.l[4] = l4;
        // With an empty event mask the server delivers the message to the client that created the
        // target window.
        XSendEvent(x, target, False, NoEventMask, &event);
        XFlush(x);
    }

    // Serves the target's requests for the dropped data until the client message `message`
    // comes; false after `limit`.
    bool awaitMessage(Atom message, std::chrono::milliseconds limit) {
        // The limit holds for one wait. dropUri waits up to twice, so the default of 5000 ms can
        // add up to about 10 seconds.
        const Clock::time_point end = Clock::now() + limit;
        while (Clock::now() < end) {
            while (XPending(x) > 0) {
                XEvent event;
                XNextEvent(x, &event);
                if (event.type == SelectionRequest) {
                    serve(event.xselectionrequest);
                } else if (event.type == ClientMessage && event.xclient.message_type == message) {
                    // Events behind the awaited one stay queued for the next wait; other client
                    // messages met on the way are dropped.
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // The middle of the target, on the root window.
    long middle() const {
        XWindowAttributes attributes{};
        XGetWindowAttributes(x, target, &attributes);
        int rootX = 0;
        int rootY = 0;
        Window child = None;
        XTranslateCoordinates(x, target, DefaultRootWindow(x), attributes.width / 2,
                              attributes.height / 2, &rootX, &rootY, &child);
        // The protocol packs x into the high 16 bits and y into the low 16. A 640 x 480 target at
        // 100, 50 has its middle at 420, 290, which gives 420 * 65536 + 290 = 27525410.
        return (static_cast<long>(rootX) << 16) | rootY;
    }

    Display* const x;
    const Atoms atoms;

  private:
    void serve(const XSelectionRequestEvent& request) {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.display = x;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        // None tells the requestor that the conversion was refused; it stays so for any type but
        // text/uri-list, and the requestor still gets an answer.
        reply.xselection.property = None;
        if (request.target == atoms.uriList) {
            const std::string data = uri + "\r\n";
            // The data must be in the requestor's property before the notification below says that
            // it is there.
            XChangeProperty(x, request.requestor, request.property, atoms.uriList, 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()),
                            static_cast<int>(data.size()));
            reply.xselection.property = request.property;
        }
        XSendEvent(x, request.requestor, False, NoEventMask, &reply);
        XFlush(x);
    }

    const Window target;
    const std::string uri;
    const Window window;
};

} // namespace

bool dropUri(const std::string& display, unsigned long target, const std::string& uri,
             std::chrono::milliseconds limit) {
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) {
        return false;
    }
    bool dropped = false;
    {
        // The inner block ends the Source before XCloseDisplay, since its destructor still needs
        // the connection.
        Source source(x, target, uri);
        // Both sides use the lower version: a target at 3 is spoken to in 3, and one without
        // XdndAware gives 0 and gets no messages.
        const long version = std::min(source.targetVersion(), xdndVersion);
        if (version >= 2) {
            // The version sits in the top byte, so 5 becomes 0x05000000. The clear lowest bit says
            // that the three type slots hold the whole list.
            source.send(source.atoms.enter, version << 24, static_cast<long>(source.atoms.uriList),
                        None, None);
            source.send(source.atoms.position, 0, source.middle(), CurrentTime,
                        static_cast<long>(source.atoms.copy));
            if (source.awaitMessage(source.atoms.status, limit)) {
                source.send(source.atoms.drop, 0, CurrentTime, 0, 0);
                dropped = source.awaitMessage(source.atoms.finished, limit);
            }
        }
    }
    XCloseDisplay(x);
    return dropped;
}
