#pragma once

#include "core/machine.h"

#include <atomic>

// The program's own machine and the two flags through which the input, the presentation and the
// shell end emulation or the whole run. They live here, below every layer that shares them; the
// core's own code never touches them and works only on the machine it is handed.

// The flags are atomic because the critical-message thread sets and reads them too.
struct AppState {
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> exitRequested{false};
    // The program's machine raised a halting message. The halt itself is the main thread's
    // (`machine.halted`); this is the trace of it that another thread may read.
    std::atomic<bool> haltShown{false};
};

// The one machine the program runs, draws and feeds with keys.
extern Machine machine;
extern AppState appState;
