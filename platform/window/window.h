#pragma once

// The one top-level window and its message pump, over SDL video and events.
//
// Only the main thread calls these. Input events are not messages of the window: the input
// library sees them by itself whenever SDL's events are pumped or pushed.

#include <chrono>

struct SDL_Window;

enum class WindowMessage {
    Paint,   // the window must be redrawn (shown, exposed, resized, restored)
    Destroy, // the window was closed (close box, Alt+F4, the session asked the program to quit)
};

// `context` is what createMainWindow was given with the procedure.
using WindowProcedure = void (*)(WindowMessage message, void* context);

// The window, or null before createMainWindow succeeded.
extern SDL_Window* mainWindow;

// Initialises SDL video and creates the window "Tavik", hidden and already in its final mode:
// full screen on the first display at the display's own size (the desktop's full-screen mode,
// no frame, nothing to resize once shown), or with `windowed` a 1024 x 768 window of the
// desktop. False on failure, with the reason in lastWindowError(): SDL's, or the display that
// could not be reached ("Cannot open display :1.").
bool createMainWindow(WindowProcedure procedure, void* context, bool windowed);
const char* lastWindowError();

void showMainWindow();
void hideMainWindow();
void setCursorVisible(bool visible);
// The text of the window's title bar and of its entry in the desktop's task list.
void setWindowTitle(const char* title);

// Takes at most one message. SDL itself is pumped at most once every 2 ms, so that calling
// this on every pass of a fast loop stays cheap while a slow loop still hears the window in
// time; queued messages are handed out one per call.
bool peekMessage(WindowMessage* message);

// Waits until SDL has an event (a window event, a key, a controller) or until `timeout` has
// passed, at once when a message is already waiting; the next peekMessage then pumps. A loop
// with nothing to do until the user acts waits here instead of turning.
void waitForEvents(std::chrono::milliseconds timeout);

// SDL's timer marks the end of each pump interval. A caller that keeps its own clock (a test
// that must not depend on the machine's speed) stops that timer with `ownTicks` true and ends
// each interval itself with endPumpInterval; false gives the interval back to SDL's timer.
void usePumpTicks(bool ownTicks);
void endPumpInterval();

// Called on the main thread each time SDL's events are pumped, with the `context` it was set
// with: the display device shows there the frames that another thread presented. Null for none.
using PumpHook = void (*)(void* context);
void setPumpHook(PumpHook hook, void* context = nullptr);

// Hands a message to the window procedure.
void dispatchMessage(WindowMessage message);

// Pumps SDL now and dispatches every pending message; used while a modal dialog runs its own
// loop. Returns false once the window has been destroyed.
bool dispatchPendingMessages();

// Destroys the window and shuts SDL's video down; safe when the window was never created.
void destroyMainWindow();
