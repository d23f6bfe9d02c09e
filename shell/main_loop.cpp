#include "shell/main_loop.h"

#include "core/cpu.h"
#include "core/machine.h"
#include "core/timers.h"
#include "input/key_state.h"
#include "platform/sound/sound.h"
#include "platform/window/window.h"
#include "presentation/renderer.h"
#include "shell/menu.h"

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
        // Nothing runs while a critical message is up: its thread draws the message and reads
        // the keys. The loop only hears the window, and waits for it rather than turning.
        waitForEvents(idleTick);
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
    // A frame opened in this pass and not presented (a clear with nothing after it) ends here:
    // a critical message raised in a later pass must find the device free.
    graphicsEndFrame(device);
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
