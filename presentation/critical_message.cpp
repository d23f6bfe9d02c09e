#include "presentation/critical_message.h"

#include "input/key_state.h"
#include "presentation/frame_keeper.h"
#include "presentation/renderer.h"
#include "presentation/screen_state.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

// While the window cannot show, a frame costs nothing but CPU: wait about one refresh.
constexpr std::chrono::milliseconds lostFramePause{16};

// With the message on screen and no key down, the thread looks again after about one refresh.
constexpr std::chrono::milliseconds idleTick{16};

// How much nicer than the main thread the message's thread runs. The message must not slow a
// main thread that still has work, yet must answer a key at once on a machine whose cores are
// all busy: the idle class would wait for a free core (seconds on a loaded machine), while an
// ordinary thread a few nice levels down still gets its share of a busy core.
constexpr int niceAboveMainThread = 5;

// The calling thread a few nice levels below the thread that started it, whose nice value it
// inherited. On Linux the nice value belongs to the thread (its tid), not to the process.
void runBelowMainThread() {
    errno = 0;
    const int inherited = getpriority(PRIO_PROCESS, 0);
    if (errno != 0) {
        return;
    }
    const int nice = std::min(inherited + niceAboveMainThread, 19);
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice);
}

void drawMessage(const ScreenState& screen, FrameKeeper* frame) {
    GraphicsDevice* device = screen.renderer.device;
    graphicsClear(device);
    frame->framePresenting(device);
    graphicsBeginScene(device);
    Glyphel_DrawText(&screen.overlay.textRecord);
    graphicsEndScene(device);
    const bool lost = graphicsPresent(device) == GraphicsResult::DeviceLost;
    frame->framePresented(device, lost);
    if (lost) {
        recoverLostDevice(screen.renderer, false);
        std::this_thread::sleep_for(lostFramePause);
    }
}

} // namespace

CriticalMessage& CriticalMessage::operator=(CriticalMessage&& fresh) {
    join();
    setMessageEnd(fresh.messageEnd());
    return *this;
}

// Any key, gamepad button or click ends the message, bound to an action or not.
bool CriticalMessage::goesOn(const RunFlags& flags) const {
    return !pollAnyPress() && !flags.exitRequested.load() && !shutdownRequested_.load();
}

void CriticalMessage::run(const ScreenState& screen, RunFlags& flags) {
    try {
        // The message is drawn again only when the screen does not show it (the window's
        // repaint draws the rom's display, a frame was lost); otherwise the thread only looks
        // for the key, once a tick.
        FrameKeeper frame;
        while (goesOn(flags)) {
            if (frame.needsDrawing(screen.renderer.device)) {
                drawMessage(screen, &frame);
            } else {
                std::this_thread::sleep_for(idleTick);
            }
        }
    } catch (...) {
        // Whatever went wrong, the message ends as a key press would end it.
    }
    // A message the user dismissed may leave the program running; a shutdown or the end of
    // the run asked for elsewhere ends it in any case.
    if (messageEnd_.load() == MessageEnd::message && !shutdownRequested_.load() &&
        !flags.exitRequested.load()) {
        dismissed_.store(true);
        return;
    }
    // exitRequested first: a main loop that sees the stop then also sees the exit, and shuts
    // down instead of going back to the menu with the machine halted.
    flags.exitRequested.store(true);
    flags.stopRequested.store(true);
}

void CriticalMessage::start(ScreenState& screen, RunFlags& flags, std::uint8_t* keys) {
    if (screen.renderer.device == nullptr || running()) {
        return;
    }
    // Cleared here, on the thread that ran the faulting instruction, so that the key update
    // of that same pass and the new thread never write the keys at once.
    std::fill(keys, keys + 16, std::uint8_t{0});
    // Presses made while the rom ran do not answer the message.
    pollAnyPress();
    shutdownRequested_.store(false);
    screen.overlay.held = true;
    heldOverlay_ = &screen.overlay;
    thread_ = std::thread([this, &screen, &flags] {
        runBelowMainThread();
        run(screen, flags);
    });
}

void CriticalMessage::join() {
    if (!thread_.joinable()) {
        return;
    }
    shutdownRequested_.store(true);
    thread_.join();
    heldOverlay_->held = false;
    heldOverlay_ = nullptr;
    dismissed_.store(false);
}
