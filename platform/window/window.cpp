#include "platform/window/window.h"

#include <SDL.h>
#include <array>
#include <cstdint>
#include <string>

SDL_Window* mainWindow = nullptr;

namespace {

// The main loop calls peekMessage once per emulated instruction, millions of times a second.
// Reading the clock costs more than the rest of the call, so it is read only every
// clockCheckInterval calls, and SDL is pumped at most once per pumpIntervalMs.
constexpr std::uint32_t clockCheckInterval = 256;
constexpr std::uint64_t pumpIntervalMs = 1;

WindowProcedure windowProcedure = nullptr;
PumpHook pumpHook = nullptr;
bool windowed = false;
bool destroyed = false;
std::string windowError;

// Messages waiting to be handed out. A Paint or a Destroy already waiting is not queued again,
// so the queue never holds more than one of each.
std::array<WindowMessage, 2> pending;
std::size_t pendingCount = 0;

std::uint32_t callsSinceClockCheck = 0;
std::uint64_t lastPumpMs = 0;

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
    lastPumpMs = SDL_GetTicks64();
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

void setCursorVisible(bool visible) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
}

bool peekMessage(WindowMessage* message) {
    if (takeMessage(message)) {
        return true;
    }
    if (++callsSinceClockCheck < clockCheckInterval) {
        return false;
    }
    callsSinceClockCheck = 0;
    if (SDL_GetTicks64() - lastPumpMs < pumpIntervalMs) {
        return false;
    }
    pumpEvents();
    return takeMessage(message);
}

bool peekMessageOnSlowPass(WindowMessage* message) {
    if (takeMessage(message)) {
        return true;
    }
    if (SDL_GetTicks64() - lastPumpMs < pumpIntervalMs) {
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
    SDL_DestroyWindow(mainWindow);
    mainWindow = nullptr;
    windowProcedure = nullptr;
    pendingCount = 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
