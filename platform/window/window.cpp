#include "platform/window/window.h"

#include "platform/window/dropped_files.h"
#include "platform/window/window_mode.h"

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
std::atomic<bool> timerPumpDue{true};
SDL_TimerID pumpTicker = 0;
bool timerStarted = false;
// The caller's own intervals, ended by endPumpInterval: SDL's timer, even one still running
// its last call after it was removed, never touches this flag.
std::atomic<bool> ownPumpDue{true};
std::atomic<bool>* pumpDue = &timerPumpDue;

Uint32 raisePumpDue(Uint32 interval, void*) {
    timerPumpDue.store(true, std::memory_order_relaxed);
    return interval;
}

WindowProcedure windowProcedure = nullptr;
// What createMainWindow was given for the procedure, handed to it with each message.
void* windowContext = nullptr;
PumpHook pumpHook = nullptr;
void* pumpHookContext = nullptr;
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

void takeEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        queueMessage(WindowMessage::Destroy);
    } else if (event.type == SDL_WINDOWEVENT) {
        translateWindowEvent(event.window);
    } else if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) {
        takeDropEvent(event.drop);
    }
}

// Drains SDL's whole queue. Input events were already seen by the input library's own event
// watch when SDL queued them, so they are simply dropped here.
void pumpEvents() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    // Without a ticker the flag stays raised and every call pumps: slower, never deaf.
    if (pumpTicker != 0 || pumpDue == &ownPumpDue) {
        pumpDue->store(false, std::memory_order_relaxed);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        takeEvent(event);
    }
    settleWindowPlace();
    if (pumpHook != nullptr) {
        pumpHook(pumpHookContext);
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

// Why no window could be made when SDL found no display it could reach: the display named
// by the environment, or that none is named.
std::string noDisplayReason() {
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    std::string reason;
    if (x11 != nullptr && *x11 != '\0') {
        reason = std::string("Cannot open display ") + x11 + ".";
    }
    if (wayland != nullptr && *wayland != '\0') {
        reason += std::string(reason.empty() ? "" : " ") +
                  "Cannot connect to the Wayland display " + wayland + ".";
    }
    if (reason.empty()) {
        reason = "No display to show the window on: neither DISPLAY nor WAYLAND_DISPLAY names one.";
    }
    return reason;
}

} // namespace

bool createMainWindow(WindowProcedure procedure, void* context, bool keepWindowed) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        windowError = SDL_GetError();
        return false;
    }
    // Without any display SDL falls back to drawing off screen, where a window would run
    // unseen and unreachable; only a driver asked for by name may do that.
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0 &&
        SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        windowError = noDisplayReason();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // Dialogs open over the full-screen picture; losing the focus to one must not minimise it.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    mainWindow = createWindowInMode(keepWindowed);
    if (mainWindow == nullptr) {
        windowError = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    windowProcedure = procedure;
    windowContext = context;
    destroyed = false;
    pendingCount = 0;
    pumpDue = &timerPumpDue;
    pumpDue->store(true, std::memory_order_relaxed);
    timerStarted = SDL_InitSubSystem(SDL_INIT_TIMER) == 0;
    if (timerStarted) {
        pumpTicker = SDL_AddTimer(pumpIntervalMs, raisePumpDue, nullptr);
    }
    return true;
}

const char* lastWindowError() {
    return windowError.c_str();
}

void showMainWindow() {
    if (mainWindow != nullptr) {
        if ((SDL_GetWindowFlags(mainWindow) & SDL_WINDOW_HIDDEN) != 0) {
            announceModeBeforeMapping();
        }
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
    if (!pumpDue->load(std::memory_order_relaxed)) {
        return false;
    }
    pumpEvents();
    return takeMessage(message);
}

void waitForEvents(std::chrono::milliseconds timeout) {
    if (pendingCount > 0) {
        return;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        SDL_Delay(static_cast<Uint32>(timeout.count()));
        return;
    }
    // The event that ends the wait is taken from SDL's queue here (SDL 2.26 takes it even
    // when asked only to wait), and the pump takes whatever came with it.
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout.count())) != 0) {
        takeEvent(event);
    }
    pumpDue->store(true, std::memory_order_relaxed);
}

void usePumpTicks(bool ownTicks) {
    if (pumpTicker != 0) {
        SDL_RemoveTimer(pumpTicker);
        pumpTicker = 0;
    }
    if (!ownTicks && timerStarted) {
        pumpTicker = SDL_AddTimer(pumpIntervalMs, raisePumpDue, nullptr);
    }
    pumpDue = ownTicks ? &ownPumpDue : &timerPumpDue;
    pumpDue->store(true, std::memory_order_relaxed);
}

void endPumpInterval() {
    ownPumpDue.store(true, std::memory_order_relaxed);
}

void setPumpHook(PumpHook hook, void* context) {
    pumpHook = hook;
    pumpHookContext = context;
}

void dispatchMessage(WindowMessage message) {
    if (windowProcedure != nullptr) {
        windowProcedure(message, windowContext);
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
    }
    if (timerStarted) {
        SDL_QuitSubSystem(SDL_INIT_TIMER);
        timerStarted = false;
    }
    pumpDue = &timerPumpDue;
    SDL_DestroyWindow(mainWindow);
    mainWindow = nullptr;
    windowProcedure = nullptr;
    windowContext = nullptr;
    pendingCount = 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
