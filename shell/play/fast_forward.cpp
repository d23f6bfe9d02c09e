#include "shell/play/fast_forward.h"

#include "input/key_state.h"
#include "shell/app/program.h"
#include "shell/play/held_mode.h"

namespace {

FrameClock* presentClock = &systemFrameClock();
HeldMode fastForward;
bool presented = false;
FrameClock::TimePoint lastPresent{};

} // namespace

void setFastForwardClock(FrameClock& frameClock) {
    presentClock = &frameClock;
}

bool fastForwardPass(FramePacer& pacer) {
    Machine& machine = program.machine;
    switch (fastForward.follow(program.keyReader.fastForwardHeld(), machine, pacer)) {
    case HeldMode::Change::started:
        presented = false;
        break;
    case HeldMode::Change::ended:
        // The display as fast forward left it, in case its last change was not presented; a
        // halted machine's screen is its message's.
        if (!machine.halted) {
            machine.host->renderFrame(machine);
        }
        break;
    case HeldMode::Change::none:
        break;
    }
    return fastForward.on();
}

bool skipPresent() {
    if (!fastForward.on()) {
        return false;
    }
    const FrameClock::TimePoint now = presentClock->now();
    if (presented && now - lastPresent < framePeriod) {
        return true;
    }
    presented = true;
    lastPresent = now;
    return false;
}

bool fastForwarding() {
    return fastForward.on();
}
