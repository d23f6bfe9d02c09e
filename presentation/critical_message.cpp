#include "presentation/critical_message.h"

#include "core/program.h"
#include "input/key_state.h"
#include "presentation/overlay.h"
#include "presentation/renderer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <pthread.h>
#include <sched.h>
#include <thread>

namespace {

std::thread criticalThread;
std::atomic<bool> shutdownRequested{false};

// While the window cannot show, a frame costs nothing but CPU: wait about one refresh.
constexpr std::chrono::milliseconds lostFramePause{16};

void runAtIdlePriority() {
    sched_param parameter{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &parameter);
}

// Any key, gamepad button or click ends the message, bound to an action or not.
bool messageGoesOn() {
    return !pollAnyPress() && !appState.exitRequested.load() && !shutdownRequested.load();
}

} // namespace

void criticalMessageThread() {
    try {
        while (messageGoesOn()) {
            graphicsClear(device);
            graphicsBeginScene(device);
            Glyphel_DrawText(&textRecord);
            graphicsEndScene(device);
            if (graphicsPresent(device) == GraphicsResult::DeviceLost) {
                recoverLostDevice(false);
                std::this_thread::sleep_for(lostFramePause);
            }
            std::this_thread::yield();
        }
    } catch (...) {
        // Whatever went wrong, the message ends as a key press would end it.
    }
    // exitRequested first: a main loop that sees the stop then also sees the exit, and shuts
    // down instead of going back to the menu with the machine halted.
    appState.exitRequested.store(true);
    appState.stopRequested.store(true);
}

void startCriticalMessage() {
    // Cleared here, on the thread that ran the faulting instruction, so that the key update
    // of that same pass and the new thread never write the keys at once.
    std::fill(std::begin(machine.keys), std::end(machine.keys), std::uint8_t{0});
    // Presses made while the rom ran do not answer the message.
    pollAnyPress();
    shutdownRequested.store(false);
    criticalThread = std::thread([] {
        runAtIdlePriority();
        criticalMessageThread();
    });
}

bool criticalMessageRunning() {
    return criticalThread.joinable();
}

void joinCriticalMessageThread() {
    if (!criticalThread.joinable()) {
        return;
    }
    shutdownRequested.store(true);
    criticalThread.join();
}
