#include "shell/main_loop.h"

#include "core/emulation_pass.h"
#include "core/program.h"
#include "platform/window/window.h"
#include "shell/menu.h"

#include <chrono>
#include <thread>

bool emulating = false;

namespace {

void emulationPass(std::uint32_t maxInstructions) {
    if (runEmulationPasses(machine, maxInstructions) == 0) {
        // Nothing runs while a critical message is up. Its thread draws the message and waits
        // for the key at idle priority, so a loop spinning here would starve it on one core.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (appState.stopRequested) {
        appState.stopRequested = false;
        // The escape action leaves the machine as it is, for "Resume emulation". A halted
        // machine never runs again: an escape read in the pass that raised its critical message
        // must not bring up the menu under the message, which ends only with the program.
        if (!machine.halted) {
            emulating = false;
        }
    }
}

} // namespace

void runMainLoopPass(std::uint32_t maxInstructions) {
    WindowMessage message;
    if (peekMessage(&message)) {
        dispatchMessage(message);
    }
    if (emulating) {
        emulationPass(maxInstructions);
    } else {
        runMenuPass();
    }
    // The critical-message thread stores exitRequested before stopRequested, so a pass that
    // sees either end of the program ends the loop, from either mode.
    if (appState.exitRequested) {
        appState.stopRequested = true;
    }
}

void runMainLoop() {
    while (!appState.stopRequested) {
        runMainLoopPass(instructionsPerLoopPass);
    }
}
