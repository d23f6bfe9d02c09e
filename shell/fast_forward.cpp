#include "shell/fast_forward.h"

#include "input/key_state.h"
#include "shell/program.h"

namespace {

FrameClock* presentClock = &systemFrameClock();
bool fastForwardOn = false;
bool presented = false;
FrameClock::TimePoint lastPresent{};

} // namespace

void setFastForwardClock(FrameClock& frameClock) {
    presentClock = &frameClock;
}

bool fastForwardPass(FramePacer& pacer) {
    const bool held = fastForwardHeld();
    Machine& machine = program.machine;
    if (held && !fastForwardOn) {
        if (machine.toneOn) {
            machine.host->setTone(false);
        }
        presented = false;
    }
    if (!held && fastForwardOn) {
        pacer.restart();
        // Silenced meanwhile: the next frame switches the tone on again if the timer runs.
        if (machine.toneOn) {
            machine.toneOn = false;
        }
        // The display as fast forward left it, in case its last change was not presented; a
        // halted machine's screen is its message's.
        if (!machine.halted) {
            machine.host->renderFrame(machine);
        }
    }
    fastForwardOn = held;
    return held;
}

bool skipPresent() {
    if (!fastForwardOn) {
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
    return fastForwardOn;
}
