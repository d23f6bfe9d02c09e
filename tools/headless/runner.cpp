#include "tools/headless/runner.h"

#include "core/emulation_pass.h"
#include "core/frame.h"
#include "tools/headless/output.h"
#include "tools/headless/recording.h"

#include <algorithm>
#include <cstdio>

namespace {

// A pc past the end of memory halts the machine without fetching an instruction, so there is
// nothing to trace for it. The line shows the timers as the instruction left them, before the
// tick of its pass or frame.
void traceStep(const Machine& machine, const Options& options, std::uint32_t address) {
    if (options.trace && address + 1 < machine.memoryLimit) {
        traceInstruction(stdout, machine, address);
    }
}

// Without a trace the passes run in batches, each up to the next step at which the keys change
// or the step limit.
void runClassicBatches(Machine& machine, HeadlessHost& host, const Options& options) {
    constexpr std::uint64_t largestBatch = 1u << 20;
    while (host.stepsRun < options.steps) {
        const std::uint64_t batch =
            std::min({options.steps - host.stepsRun, host.stepsOnTheseKeys(), largestBatch});
        const auto ran = runEmulationPasses(machine, static_cast<std::uint32_t>(batch),
                                            [&](std::uint32_t passes) { host.stepsRun += passes; });
        if (ran == 0) {
            break;
        }
    }
}

// The sample of the recording at which classic timing reaches `steps`: a timer tick lasts one
// frame of the recording.
std::uint64_t classicSampleAt(const Machine& machine, std::uint64_t steps) {
    const std::uint64_t perTick =
        machine.registerDelay > 0 ? static_cast<std::uint64_t>(machine.registerDelay) : 1;
    return steps * SoundRecording::frameSamples / perTick;
}

void runClassic(Machine& machine, HeadlessHost& host, const Options& options,
                SoundRecording* recording) {
    // The keys of the first step; every pass then brings them to those of the next.
    host.refreshKeys(machine);
    if (!options.trace && recording == nullptr) {
        runClassicBatches(machine, host, options);
        return;
    }
    // Pass by pass, so that a recorded beep falls at the step that sounded it.
    while (host.stepsRun < options.steps) {
        const std::uint32_t address = machine.pc;
        const std::uint64_t beeps = host.beeps;
        const bool ran = runEmulationPass(machine, [&] {
            traceStep(machine, options, address);
            ++host.stepsRun;
        });
        if (!ran) {
            break;
        }
        if (recording != nullptr && host.beeps != beeps) {
            recording->recordBeep(classicSampleAt(machine, host.stepsRun));
        }
        if (host.display != nullptr) {
            recordFramesUpTo(*host.display, machine,
                             classicSampleAt(machine, host.stepsRun) /
                                 SoundRecording::frameSamples);
        }
    }
    if (recording != nullptr) {
        recording->extendTo(classicSampleAt(machine, host.stepsRun));
    }
}

void runRealTime(Machine& machine, HeadlessHost& host, const Options& options,
                 int instructionsPerFrame) {
    std::uint64_t frames = 0;
    const auto framesLeft = [&] { return options.frames == 0 || frames++ < options.frames; };
    if (!options.trace) {
        // A frame cut short by the step limit still ticks, as one that halts does.
        while (host.stepsRun < options.steps && !machine.halted && framesLeft()) {
            const auto frame = static_cast<int>(
                std::min<std::uint64_t>(instructionsPerFrame, options.steps - host.stepsRun));
            host.stepsRun += static_cast<std::uint64_t>(runFrame(machine, frame));
        }
        return;
    }
    while (host.stepsRun < options.steps && !machine.halted && framesLeft()) {
        std::uint32_t address = machine.pc;
        runFrame(machine, instructionsPerFrame, [&] {
            traceStep(machine, options, address);
            address = machine.pc;
            return ++host.stepsRun < options.steps;
        });
    }
}

} // namespace

RunResult runMachine(Machine& machine, HeadlessHost& host, const Options& options,
                     std::int32_t instructionsPerFrame, SoundRecording* recording) {
    RunResult result;
    if (machine.timing == Timing::realTime) {
        host.recording = recording;
        runRealTime(machine, host, options, instructionsPerFrame);
        result.beeps =
            static_cast<std::uint64_t>(std::count(host.tones.begin(), host.tones.end(), true));
    } else {
        runClassic(machine, host, options, recording);
        result.beeps = host.beeps;
    }
    result.steps = host.stepsRun;
    result.halted = machine.halted;
    return result;
}
