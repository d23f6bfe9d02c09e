#include "shell/play/fast_forward.h"

#include "input/key_state.h"
#include "shell/app/program.h"

bool FastForward::pass(Program& program, FramePacer& pacer) {
    Machine& machine = program.machine;
    switch (mode_.follow(program.keyReader.fastForwardHeld(), machine, pacer)) {
    case HeldMode::Change::started:
        presented_ = false;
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
    return mode_.on();
}

bool FastForward::skipPresent() {
    if (!mode_.on()) {
        return false;
    }
    const FrameClock::TimePoint now = clock_->now();
    if (presented_ && now - lastPresent_ < framePeriod) {
        return true;
    }
    presented_ = true;
    lastPresent_ = now;
    return false;
}
