#include "shell/main_loop.h"

#include "core/emulation_pass.h"
#include "core/program.h"
#include "platform/window/window.h"
#include "presentation/renderer.h"
#include "shell/menu.h"

bool emulating = false;

namespace {

void emulationPass() {
    if (!runEmulationPass(machine)) {
        // Nothing runs while a critical message is up: its thread draws the message and reads
        // the keys. The loop only hears the window, and waits for it rather than turning.
        waitForEvents(idleTick);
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

void runMainLoopPass() {
    WindowMessage message;
    if (peekMessage(&message)) {
        dispatchMessage(message);
    }
    if (emulating) {
        emulationPass();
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
