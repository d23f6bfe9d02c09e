#pragma once

// The one top-level window and its message pump, over SDL video and events.
//
// Only the main thread calls these. Input events are not messages of the window: the input
// library sees them by itself whenever SDL's events are pumped or pushed.

struct SDL_Window;

enum class WindowMessage {
    Paint,   // the window must be redrawn (shown, exposed, resized, restored)
    Destroy, // the window was closed (close box, Alt+F4, the session asked the program to quit)
};

using WindowProcedure = void (*)(WindowMessage message);

// The window, or null before createMainWindow succeeded.
extern SDL_Window* mainWindow;

// Initialises SDL video and creates the window "Tavik", 800 x 500, hidden. `windowed` asks the
// display device to keep a 1024 x 768 window instead of taking the screen. False on failure,
// with SDL's reason in lastWindowError().
bool createMainWindow(WindowProcedure procedure, bool windowed);
const char* lastWindowError();
bool mainWindowIsWindowed();

void showMainWindow();
void hideMainWindow();
void setCursorVisible(bool visible);
// The text of the window's title bar and of its entry in the desktop's task list.
void setWindowTitle(const char* title);

// Takes at most one message. SDL itself is pumped at most once every 2 ms, so that calling
// this on every pass of a fast loop stays cheap while a slow loop still hears the window in
// time; queued messages are handed out one per call.
bool peekMessage(WindowMessage* message);

// Called on the main thread each time SDL's events are pumped: the display device shows there
// the frames that another thread presented. Null for none.
using PumpHook = void (*)();
void setPumpHook(PumpHook hook);

// Hands a message to the window procedure.
void dispatchMessage(WindowMessage message);

// Pumps SDL now and dispatches every pending message; used while a modal dialog runs its own
// loop. Returns false once the window has been destroyed.
bool dispatchPendingMessages();

// Destroys the window and shuts SDL's video down; safe when the window was never created.
void destroyMainWindow();
