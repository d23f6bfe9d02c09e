#include "tools/headless/runner.h"

#include "core/cpu.h"
#include "core/machine.h"
#include "core/timers.h"
#include "tools/headless/key_schedule.h"
#include "tools/headless/output.h"

#include <cstdio>

RunResult runMachine(const Options& options) {
    KeySchedule keySchedule(options.keys);
    RunResult result;
    // The program's loop tests the halt once per pass, before the step: the pass that raises
    // a critical message still runs its timer tick.
    while (result.steps < options.steps && !appState.haltedOnError) {
        ++result.steps;
        keySchedule.apply(result.steps, machine.keys);
        const std::uint32_t address = machine.pc;
        stepInstruction();
        if (runTimerDivider()) {
            ++result.beeps;
        }
        // A pc past the end of memory halts the machine without fetching an instruction, so
        // there is nothing to trace for it.
        if (options.trace && address + 1 < Machine::memorySize) {
            traceInstruction(stdout, address);
        }
    }
    result.halted = appState.haltedOnError;
    return result;
}
