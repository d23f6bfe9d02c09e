#include "shell/app/main_loop.h"

#include "core/emulation_pass.h"
#include "core/frame.h"
#include "input/key_state.h"
#include "platform/window/window.h"
#include "platform/window/window_mode.h"
#include "presentation/renderer.h"
#include "presentation/steady_frames.h"
#include "shell/app/program.h"
#include "shell/app/program_host.h"
#include "shell/debugger/debugger_screen.h"
#include "shell/menu/menu.h"
#include "shell/menu/rom_drop.h"
#include "shell/play/buzzer_backdrop.h"
#include "shell/play/fast_forward.h"
#include "shell/play/fault_return.h"
#include "shell/play/kept_flags.h"
#include "shell/play/key_view.h"
#include "shell/play/mute.h"
#include "shell/play/recording_key.h"
#include "shell/play/restart.h"
#include "shell/play/rewind.h"
#include "shell/play/rom_play.h"
#include "shell/play/screenshot_key.h"
#include "shell/play/speed_indicator.h"
#include "shell/play/state_slots.h"

namespace {

bool runsFrames(const Program& program) {
    return program.runState == RunState::running && program.machine.timing == Timing::realTime;
}

void emulationPass(Program& program, std::uint32_t maxInstructions) {
    std::uint32_t executed = 0;
    if (program.rewindPass) {
        program.rewind.step(program.machine);
    } else if (runsToBreakpoints(program)) {
        runToBreakpointPass(program, maxInstructions);
    } else if (program.machine.timing == Timing::realTime) {
        // A halted machine runs no frame; the pacer still sleeps to each frame's time.
        executed = static_cast<std::uint32_t>(
            runFrame(program.machine, program.loaded.instructionsPerFrame));
        showBuzzerBackdrop(program);
        if (presentsAtFrameEnd(program)) {
            program.steadyFrames.present(program.screen, program.machine, shownPalette(program),
                                         program.surround, takeDisplayChange(program));
        }
    } else {
        executed = runEmulationPasses(program.machine, maxInstructions);
        showBuzzerBackdrop(program);
        if (executed == 0) {
            // Nothing runs while a critical message is up: its thread draws the message and
            // reads the keys. The loop only hears the window, and waits for it rather than
            // turning.
            waitForEvents(idleTick);
        }
    }
    program.rewind.keep(program.machine, executed);
    if (program.speedIndicator.shown()) {
        program.speedIndicator.count(program, executed);
    }
    if (returnToMenuAfterFault(program)) {
        program.machine.silenceTone();
        program.pacer.restart();
        return;
    }
    if (program.keyReader.takeRomActionPress(RomAction::restart)) {
        restartRom(program);
    }
    if (program.keyReader.takeRomActionPress(RomAction::mute)) {
        toggleMute(program);
    }
    if (program.keyReader.takeRomActionPress(RomAction::speedIndicator)) {
        program.speedIndicator.toggle(program);
    }
    if (program.keyReader.takeRomActionPress(RomAction::keysView)) {
        program.machine.silenceTone();
        showKeyView(program);
        program.pacer.restart();
    }
    // A halted machine's screen is its message's, which the debugger never covers.
    if (program.keyReader.takeRomActionPress(RomAction::pause) &&
        program.runState == RunState::running && !program.machine.halted) {
        openDebugger(program, "Paused.");
    }
    program.keptFlags.keepChanged(program.machine, program.playSettings.keepFlagRegisters);
    if (program.flags.stopRequested) {
        program.flags.stopRequested = false;
        // The escape action leaves the machine as it is, for "Resume emulation". A halted
        // machine never runs again: an escape read in the pass that raised its critical message
        // must not bring up the menu under the message, which ends only with the program.
        if (!program.machine.halted) {
            program.runState = RunState::menu;
            program.machine.silenceTone();
            program.pacer.restart();
        }
    }
}

} // namespace

void setFrameClock(Program& program, FrameClock& clock) {
    program.pacer = FramePacer(clock);
    program.fastForward.setClock(clock);
    program.rewind.setClock(clock);
}

void runMainLoopPass(Program& program, std::uint32_t maxInstructions) {
    // A real-time pass is one frame. It waits before the window is heard, so that the frame
    // reads the keys as they are when it runs, not as they were a frame ago.
    // Rewind shows a state a frame in either timing.
    program.rewindPass =
        program.runState == RunState::running && program.rewind.pass(program, program.pacer);
    const bool fastForward =
        program.runState == RunState::running && program.fastForward.pass(program, program.pacer);
    if ((runsFrames(program) && !fastForward) || program.rewindPass) {
        program.pacer.waitForNextFrame();
    }
    WindowMessage message;
    if (peekMessage(&message)) {
        dispatchMessage(message);
    }
    loadDroppedRom(program);
    switch (program.runState) {
    case RunState::running:
        emulationPass(program, maxInstructions);
        serveStateSlotKeys(program);
        serveScreenshotKey(program);
        program.recording.serveKey(program);
        endShownNotice(program);
        break;
    case RunState::menu:
        runMenuPass(program);
        break;
    case RunState::paused:
        runDebuggerPass(program);
        break;
    }
    // Leaving the rom for the menu ends its recording; the debugger only holds it.
    if (program.runState == RunState::menu) {
        program.recording.finish(program, true);
    }
    if (program.keyReader.takeWindowTogglePress()) {
        toggleMainWindowMode();
    }
    // A frame opened in this pass and not presented (a clear with nothing after it) ends here:
    // a critical message raised in a later pass must find the device free.
    graphicsEndFrame(program.screen.renderer.device);
    // The critical-message thread stores exitRequested before stopRequested, so a pass that
    // sees either end of the program ends the loop, from either mode.
    if (program.flags.exitRequested) {
        program.flags.stopRequested = true;
    }
}

void runMainLoop(Program& program) {
    while (!program.flags.stopRequested) {
        runMainLoopPass(program, instructionsPerLoopPass);
    }
    program.recording.finish(program, false);
    program.machine.silenceTone();
}
