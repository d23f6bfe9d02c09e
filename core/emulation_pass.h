#pragma once

#include "core/machine.h"

// One emulation pass, as the program's main loop, the headless runner, the tests and the
// benchmarks all run it: the step, `afterStep` (the headless runner traces there, before the
// timers tick), the timer divider with its beep, and the key refresh through the host.
// Returns false, having done nothing, when the machine is halted. The halt is read once, before
// the step: the pass whose instruction halts the machine still ticks and reads the keys.
template <typename AfterStep>
bool runEmulationPass(Machine& machine, AfterStep&& afterStep) {
    if (machine.halted) {
        return false;
    }
    machine.stepInstruction();
    afterStep();
    if (machine.runTimerDivider()) {
        machine.host->beep();
    }
    machine.host->refreshKeys(machine);
    return true;
}

inline bool runEmulationPass(Machine& machine) {
    return runEmulationPass(machine, [] {});
}
