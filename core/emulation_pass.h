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

// Up to `maxPasses` passes, as that many runEmulationPass calls would run them for a host whose
// keys change only between two calls of this one: the timers tick and the beep sounds where
// they fall, and the keys are refreshed once, at the end. The main loop and the headless runner
// end a batch wherever the keys may change (a window poll, the next step of a key hold), so
// the instructions between run with their state in registers. `afterPasses` gets the number
// of passes run, before the key refresh. Returns that number; 0, having done nothing, when the
// machine is halted.
template <typename AfterPasses>
std::uint32_t runEmulationPasses(Machine& machine, std::uint32_t maxPasses,
                                 AfterPasses&& afterPasses) {
    if (machine.halted || maxPasses == 0) {
        return 0;
    }
    const std::uint32_t passes = machine.runPasses(maxPasses);
    afterPasses(passes);
    machine.host->refreshKeys(machine);
    return passes;
}

inline std::uint32_t runEmulationPasses(Machine& machine, std::uint32_t maxPasses) {
    return runEmulationPasses(machine, maxPasses, [](std::uint32_t) {});
}
