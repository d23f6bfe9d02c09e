#include "shell/main_loop.h"

#include "core/cpu.h"
#include "core/machine.h"
#include "core/timers.h"
#include "input/key_state.h"
#include "platform/sound/sound.h"
#include "platform/window/window.h"
#include "shell/menu.h"

#include <chrono>
#include <thread>

bool emulating = false;

namespace {

void runEmulationPass() {
    // The flag is read once, before the step: the pass whose instruction raises a critical
    // message still counts it and reads the keys.
    if (!appState.haltedOnError) {
        stepInstruction();
        if (runTimerDivider()) {
            beep(150, 40);
        }
        updateKeyStates();
    } else {
        // Nothing runs while a critical message is up. Its thread draws the message and waits
        // for the key at idle priority, so a loop spinning here would starve it on one core.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (appState.stopRequested) {
        appState.stopRequested = false;
        // The escape action leaves the machine as it is, for "Resume emulation". A halted
        // machine never runs again: an escape read in the pass that raised its critical message
        // must not bring up the menu under the message, which ends only with the program.
        if (!appState.haltedOnError) {
            emulating = false;
        }
    }
}

} // namespace

void runMainLoopPass() {
    WindowMessage message;
    if (peekMessage(&message)) {
        dispatchMessage(message);
    }
    if (emulating) {
        runEmulationPass();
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
        runMainLoopPass();
    }
}
