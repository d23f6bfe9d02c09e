#include "tools/headless/runner.h"

#include "core/emulation_pass.h"
#include "core/frame.h"
#include "tools/headless/output.h"

#include <algorithm>
#include <cstdio>

namespace {

// A pc past the end of memory halts the machine without fetching an instruction, so there is
// nothing to trace for it. The line shows the timers as the instruction left them, before the
// tick of its pass or frame.
void traceStep(const Machine& machine, const Options& options, std::uint32_t address) {
    if (options.trace && address + 1 < Machine::memorySize) {
        traceInstruction(stdout, machine, address);
    }
}

void runClassic(Machine& machine, HeadlessHost& host, const Options& options) {
    // The keys of the first step; every pass then brings them to those of the next.
    host.refreshKeys(machine);
    while (host.stepsRun < options.steps) {
        const std::uint32_t address = machine.pc;
        const bool ran = runEmulationPass(machine, [&] {
            traceStep(machine, options, address);
            ++host.stepsRun;
        });
        if (!ran) {
            break;
        }
    }
}

void runRealTime(Machine& machine, HeadlessHost& host, const Options& options) {
    const int instructionsPerFrame = options.instructionsPerFrame != 0
                                         ? options.instructionsPerFrame
                                         : profileInfo(options.profile).defaultTickrate;
    while (host.stepsRun < options.steps && !machine.halted) {
        std::uint32_t address = machine.pc;
        runFrame(machine, instructionsPerFrame, [&] {
            traceStep(machine, options, address);
            address = machine.pc;
            return ++host.stepsRun < options.steps;
        });
    }
}

} // namespace

RunResult runMachine(Machine& machine, HeadlessHost& host, const Options& options) {
    RunResult result;
    if (options.realTime) {
        runRealTime(machine, host, options);
        result.beeps =
            static_cast<std::uint64_t>(std::count(host.tones.begin(), host.tones.end(), true));
    } else {
        runClassic(machine, host, options);
        result.beeps = host.beeps;
    }
    result.steps = host.stepsRun;
    result.halted = machine.halted;
    return result;
}
