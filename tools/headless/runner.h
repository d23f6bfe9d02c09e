#pragma once

#include "core/machine.h"
#include "tools/headless/arguments.h"
#include "tools/headless/host.h"
#include "tools/headless/recording.h"

#include <cstdint>

struct RunResult {
    std::uint64_t steps = 0; // emulation passes run, the one that halted the machine included
    std::uint64_t beeps = 0; // end-of-sound beeps the timer divider sounded; in real time the
                             // tones started
    bool halted = false;     // a critical message stopped the machine
};

// Runs emulation passes on the loaded machine as the program's main loop does (step, timer
// divider, keypad) until `options.steps` passes have run or a critical message halts it. On a
// machine of real-time timing it runs real-time frames of `instructionsPerFrame` instead, as
// many as those steps need.
// The machine's profile, timing and register delay rule the run, whether the command line or a
// loaded state set them.
// `host` must be the machine's host; it holds the keypad schedule and counts the beeps. The
// run's sound goes into `recording` when one is given, its display into the host's `display`
// when it has one (which needs `recording` too).
RunResult runMachine(Machine& machine, HeadlessHost& host, const Options& options,
                     std::int32_t instructionsPerFrame, SoundRecording* recording = nullptr);
