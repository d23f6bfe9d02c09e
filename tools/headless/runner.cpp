#include "tools/headless/runner.h"

#include "core/emulation_pass.h"
#include "tools/headless/output.h"

#include <cstdio>

RunResult runMachine(Machine& machine, HeadlessHost& host, const Options& options) {
    RunResult result;
    // The keys of the first step; every pass then brings them to those of the next.
    host.refreshKeys(machine);
    while (result.steps < options.steps) {
        const std::uint32_t address = machine.pc;
        const bool ran = runEmulationPass(machine, [&] {
            // A pc past the end of memory halts the machine without fetching an instruction,
            // so there is nothing to trace for it. The line shows the timers as the
            // instruction left them, before the tick of this pass.
            if (options.trace && address + 1 < Machine::memorySize) {
                traceInstruction(stdout, machine, address);
            }
        });
        if (!ran) {
            break;
        }
        ++result.steps;
    }
    result.beeps = host.beeps;
    result.halted = machine.halted;
    return result;
}
