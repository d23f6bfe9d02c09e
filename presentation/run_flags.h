#pragma once

#include <atomic>

// The flags through which the presentation and the shell end emulation or the whole run. They
// are atomic because the critical-message thread sets and reads them too. A copy takes the
// values as they are, so that a program can be put back to its start by assigning a fresh one.
struct RunFlags {
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> exitRequested{false};
    // The program's machine raised a halting message. The halt itself is the main thread's
    // (`Machine::halted`); this is the trace of it that another thread may read.
    std::atomic<bool> haltShown{false};

    RunFlags() = default;
    RunFlags(const RunFlags& other) { *this = other; }
    RunFlags& operator=(const RunFlags& other) {
        stopRequested.store(other.stopRequested.load());
        exitRequested.store(other.exitRequested.load());
        haltShown.store(other.haltShown.load());
        return *this;
    }
};
