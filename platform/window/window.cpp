#include "platform/window/window.h"

#include <SDL.h>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

SDL_Window* mainWindow = nullptr;

namespace {

// The main loop calls peekMessage once per emulated instruction, millions of times a second,
// and once per presented frame in the menu or while a rom draws. Reading a clock on every call
// would cost more than the rest of the pass, and counting calls would leave input waiting for
// seconds when every call presents a frame; so SDL's timer raises pumpDue once per interval and
// a call pumps only when it finds the flag raised.
constexpr Uint32 pumpIntervalMs = 2;
std::atomic<bool> pumpDue{true};
SDL_TimerID pumpTicker = 0;

Uint32 raisePumpDue(Uint32 interval, void*) {
    pumpDue.store(true, std::memory_order_relaxed);
    return interval;
}

WindowProcedure windowProcedure = nullptr;
PumpHook pumpHook = nullptr;
bool windowed = false;
bool destroyed = false;
std::string windowError;

// Messages waiting to be handed out. A Paint or a Destroy already waiting is not queued again,
// so the queue never holds more than one of each.
std::array<WindowMessage, 2> pending;
std::size_t pendingCount = 0;

void queueMessage(WindowMessage message) {
    for (std::size_t i = 0; i < pendingCount; ++i) {
        if (pending[i] == message) {
            return;
        }
    }
    pending[pendingCount++] = message;
    if (message == WindowMessage::Destroy) {
        destroyed = true;
    }
}

void translateWindowEvent(const SDL_WindowEvent& event) {
    if (mainWindow == nullptr || event.windowID != SDL_GetWindowID(mainWindow)) {
        return;
    }
    switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        queueMessage(WindowMessage::Paint);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        queueMessage(WindowMessage::Destroy);
        break;
    default:
        break;
    }
}

// Drains SDL's whole queue. Input events were already seen by the input library's own event
// watch when SDL queued them, so they are simply dropped here.
void pumpEvents() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    // Without the ticker the flag stays raised and every call pumps: slower, never deaf.
    if (pumpTicker != 0) {
        pumpDue.store(false, std::memory_order_relaxed);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            queueMessage(WindowMessage::Destroy);
        } else if (event.type == SDL_WINDOWEVENT) {
            translateWindowEvent(event.window);
        }
    }
    if (pumpHook != nullptr) {
        pumpHook();
    }
}

bool takeMessage(WindowMessage* message) {
    if (pendingCount == 0) {
        return false;
    }
    *message = pending[0];
    for (std::size_t i = 1; i < pendingCount; ++i) {
        pending[i - 1] = pending[i];
    }
    --pendingCount;
    return true;
}

} // namespace

bool createMainWindow(WindowProcedure procedure, bool keepWindowed) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        windowError = SDL_GetError();
        return false;
    }
    // Without any display SDL falls back to drawing off screen, where a window would run
    // unseen and unreachable; only a driver asked for by name may do that.
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0 &&
        SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        windowError = "No display to show the window on: neither DISPLAY nor WAYLAND_DISPLAY "
                      "names one.";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    mainWindow = SDL_CreateWindow("Tavik", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 800,
                                  500, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (mainWindow == nullptr) {
        windowError = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    windowProcedure = procedure;
    windowed = keepWindowed;
    destroyed = false;
    pendingCount = 0;
    pumpDue.store(true, std::memory_order_relaxed);
    if (SDL_InitSubSystem(SDL_INIT_TIMER) == 0) {
        pumpTicker = SDL_AddTimer(pumpIntervalMs, raisePumpDue, nullptr);
    }
    return true;
}

const char* lastWindowError() {
    return windowError.c_str();
}

bool mainWindowIsWindowed() {
    return windowed;
}

void showMainWindow() {
    if (mainWindow != nullptr) {
        SDL_ShowWindow(mainWindow);
        SDL_RaiseWindow(mainWindow);
    }
}

void hideMainWindow() {
    if (mainWindow != nullptr) {
        SDL_HideWindow(mainWindow);
    }
}

void setWindowTitle(const char* title) {
    if (mainWindow != nullptr) {
        SDL_SetWindowTitle(mainWindow, title);
    }
}

void setCursorVisible(bool visible) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
}

bool peekMessage(WindowMessage* message) {
    if (takeMessage(message)) {
        return true;
    }
    if (!pumpDue.load(std::memory_order_relaxed)) {
        return false;
    }
    pumpEvents();
    return takeMessage(message);
}

void setPumpHook(PumpHook hook) {
    pumpHook = hook;
}

void dispatchMessage(WindowMessage message) {
    if (windowProcedure != nullptr) {
        windowProcedure(message);
    }
}

bool dispatchPendingMessages() {
    pumpEvents();
    WindowMessage message;
    while (takeMessage(&message)) {
        dispatchMessage(message);
    }
    return !destroyed;
}

void destroyMainWindow() {
    if (mainWindow == nullptr) {
        return;
    }
    if (pumpTicker != 0) {
        SDL_RemoveTimer(pumpTicker);
        pumpTicker = 0;
        SDL_QuitSubSystem(SDL_INIT_TIMER);
    }
    SDL_DestroyWindow(mainWindow);
    mainWindow = nullptr;
    windowProcedure = nullptr;
    pendingCount = 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
