#include "shell/debugger/debugger_screen.h"

#include "core/debugger.h"
#include "input/key_state.h"
#include "platform/window/window.h"
#include "presentation/debugger_view.h"
#include "presentation/display_frame.h"
#include "presentation/frame_keeper.h"
#include "presentation/renderer.h"
#include "shell/app/main_loop.h"
#include "shell/app/program.h"
#include "shell/app/program_host.h"
#include "shell/play/mute.h"
#include "shell/play/restart.h"
#include "shell/play/rom_play.h"
#include "shell/play/screenshot_key.h"
#include "shell/play/state_slots.h"

namespace {

constexpr const char* keyList =
    "F11 one instruction   Shift+F11 up to the return   F10 one, a call as a whole\n"
    "Shift+F10 one instruction back   Up/Down, Page Up/Page Down move the cursor\n"
    "B or Space breakpoint on the cursor's line   P or Pause run on to a breakpoint\n"
    "F1-F9 load a state, with Shift save it   F12 screenshot   Escape the menu";
// The cursor's move for Page Up and Page Down, in instructions.
constexpr int pageLines = 16;

void drawScreen(Program& program) {
    const Machine& machine = program.machine;
    const DebuggerPanelInput input{
        machine.state(), program.debuggerScreen.session.previousStop,
        [&program](std::uint32_t a) { return program.debuggerScreen.debugger.breakpointAt(a); },
        program.debuggerScreen.session.cursor};
    program.debuggerScreen.screenFrame.framePresenting(program.screen.renderer.device);
    drawDebuggerScreen(
        program.screen.renderer, machine, shownPalette(program),
        {composeDebuggerPanels(input), program.debuggerScreen.session.message, keyList});
    program.debuggerScreen.screenFrame.framePresented(program.screen.renderer.device, false);
}

// The rom stopped in the debugger: its registers are marked against the previous stop, and the
// cursor goes to PC.
void stopHere(Program& program, const std::string& message) {
    program.debuggerScreen.session.busy = false;
    program.debuggerScreen.session.previousStop = program.debuggerScreen.session.thisStop;
    program.debuggerScreen.session.thisStop = program.machine.state();
    program.debuggerScreen.session.cursor = program.machine.pc & program.machine.addressMask();
    program.debuggerScreen.session.message = message;
}

const char* stopMessage(DebugStop stop) {
    switch (stop) {
    case DebugStop::breakpoint:
        return "Stopped at a breakpoint.";
    case DebugStop::halted:
        return "The machine halted.";
    case DebugStop::noCall:
        return "No call to return from.";
    case DebugStop::done:
    case DebugStop::unfinished:
        break;
    }
    return "";
}

// Runs the goal that was started for at most a pass's instructions.
void advanceGoal(Program& program) {
    const DebugStop stop =
        program.debuggerScreen.debugger.advance(program.machine, instructionsPerLoopPass);
    if (stop == DebugStop::unfinished) {
        program.debuggerScreen.session.busy = true;
        return;
    }
    const char* message = program.debuggerScreen.session.holdsFault
                              ? program.debuggerScreen.session.faultText.c_str()
                              : stopMessage(stop);
    stopHere(program, message);
}

void moveCursor(Program& program, int instructions) {
    std::uint32_t& cursor = program.debuggerScreen.session.cursor;
    for (; instructions < 0; ++instructions) {
        cursor = previousInstruction(cursor);
    }
    for (; instructions > 0; --instructions) {
        cursor = cursor + 2 < program.machine.memoryLimit ? cursor + 2 : cursor;
    }
}

// The rom runs on without the debugger: a frame stepped into halfway ends before the loop runs
// whole frames again, and the history is forgotten, since what runs from here on does not go
// into it.
void leaveDebugger(Program& program) {
    program.debuggerScreen.session.busy = false;
    while (program.debuggerScreen.frameInstructions != 0 && !program.machine.halted) {
        stepDebuggedInstruction(program, program.machine);
    }
    program.debuggerScreen.debugger.forgetHistory();
}

void resume(Program& program) {
    program.debuggerScreen.session.armed = program.debuggerScreen.debugger.anyBreakpoint();
    if (!program.debuggerScreen.session.armed) {
        leaveDebugger(program);
    }
    program.debuggerScreen.session.busy = false;
    program.runState = RunState::running;
    showDisplay(program.screen, program.machine, shownPalette(program), program.surround);
}

// The held halting message comes up as it would have without the debugger.
void releaseFault(Program& program) {
    program.debuggerScreen.session.holdsFault = false;
    program.debuggerScreen.session.releasing = true;
    program.runState = RunState::running;
    program.machine.host->showMessage(program.debuggerScreen.session.faultText.c_str(),
                                      program.debuggerScreen.session.faultKind);
    program.debuggerScreen.session.releasing = false;
}

// Acts on one key; true when the screen changed.
bool serveKey(Program& program, DebuggerKey key) {
    Machine& machine = program.machine;
    switch (key) {
    case DebuggerKey::stepIn:
        program.debuggerScreen.debugger.startStepIn();
        break;
    case DebuggerKey::stepOut:
        program.debuggerScreen.debugger.startStepOut(machine);
        break;
    case DebuggerKey::stepOver:
        program.debuggerScreen.debugger.startStepOver(machine);
        break;
    case DebuggerKey::stepBack:
        stopHere(program, program.debuggerScreen.debugger.stepBack(machine)
                              ? ""
                              : "No earlier instruction is kept.");
        return true;
    case DebuggerKey::cursorUp:
        moveCursor(program, -1);
        return true;
    case DebuggerKey::cursorDown:
        moveCursor(program, 1);
        return true;
    case DebuggerKey::pageUp:
        moveCursor(program, -pageLines);
        return true;
    case DebuggerKey::pageDown:
        moveCursor(program, pageLines);
        return true;
    case DebuggerKey::breakpoint:
        program.debuggerScreen.debugger.toggleBreakpoint(program.debuggerScreen.session.cursor);
        return true;
    }
    advanceGoal(program);
    return true;
}

// A state saved here is the held machine; one loaded here is held in its turn, the panels
// showing it as a new stop: its registers marked against the machine before it, the cursor on
// its PC, and no way back across it for Shift+F10.
void serveSlotKey(Program& program, SlotPress press) {
    if (press.save) {
        program.debuggerScreen.session.message = saveStateSlot(program, press.slot);
        return;
    }
    bool loaded = false;
    const std::string text = loadStateSlot(program, press.slot, loaded);
    if (!loaded) {
        program.debuggerScreen.session.message = text;
        return;
    }
    // A frame stepped into halfway belongs to the machine that was replaced.
    program.debuggerScreen.frameInstructions = 0;
    program.debuggerScreen.debugger.forgetHistory();
    stopHere(program, text);
}

} // namespace

void openDebugger(Program& program, const std::string& reason) {
    Machine& machine = program.machine;
    machine.silenceTone();
    if (!program.debuggerScreen.session.opened) {
        // The first stop of the rom's run is marked against itself: nothing changed yet.
        program.debuggerScreen.session.thisStop = machine.state();
    }
    program.debuggerScreen.session.opened = true;
    program.debuggerScreen.session.armed = false;
    program.runState = RunState::paused;
    program.keyReader.takeDebuggerPresses();
    stopHere(program, reason);
    drawScreen(program);
}

void runDebuggerPass(Program& program) {
    const bool escape = program.keyReader.updateKeyStates(program.machine.keys);
    const std::vector<DebuggerKey> keys = program.keyReader.takeDebuggerPresses();
    const bool pause = program.keyReader.takeRomActionPress(RomAction::pause);
    const SlotPress slot = program.keyReader.takeSlotPress();
    const bool screenshot = program.keyReader.takeRomActionPress(RomAction::screenshot);
    // The recording key acts on a running rom only: pressed here it would fire once it runs on.
    program.keyReader.takeRomActionPress(RomAction::record);
    if (program.debuggerScreen.session.holdsFault &&
        (escape || pause || !keys.empty() || pollAnyPress())) {
        releaseFault(program);
        return;
    }
    if (escape) {
        leaveDebugger(program);
        program.runState = RunState::menu;
        return;
    }
    if (pause) {
        resume(program);
        return;
    }
    bool changed = false;
    if (program.keyReader.takeRomActionPress(RomAction::restart)) {
        // The restarted rom is held at its first instruction.
        restartRom(program);
        openDebugger(program, "Restarted.");
        return;
    }
    if (program.keyReader.takeRomActionPress(RomAction::mute)) {
        toggleMute(program);
    }
    if (program.debuggerScreen.session.busy) {
        advanceGoal(program);
        changed = true;
    }
    // The moment the rom is held at is what one keeps: the slot keys and the screenshot act on
    // it here as on a running rom, their text in the message line. While a step runs long they
    // wait for it, as the stepping keys do.
    if (slot.slot != 0 && !program.debuggerScreen.session.busy && !program.machine.halted) {
        serveSlotKey(program, slot);
        changed = true;
    }
    if (screenshot && !program.debuggerScreen.session.busy) {
        program.debuggerScreen.session.message = takeScreenshot(program);
        changed = true;
    }
    for (const DebuggerKey key : keys) {
        // A key that went down while a step ran long is read once the step is done.
        changed = (!program.debuggerScreen.session.busy && serveKey(program, key)) || changed;
    }
    // The escape key read by a step's key refresh leaves for the menu as it does from a running
    // rom.
    if (program.flags.stopRequested && !program.flags.exitRequested) {
        program.flags.stopRequested = false;
        leaveDebugger(program);
        program.runState = RunState::menu;
        return;
    }
    if (changed ||
        program.debuggerScreen.screenFrame.needsDrawing(program.screen.renderer.device)) {
        drawScreen(program);
    }
    if (!changed) {
        waitForEvents(idleTick);
    }
}

bool runsToBreakpoints(const Program& program) {
    return program.debuggerScreen.session.armed;
}

void runToBreakpointPass(Program& program, std::uint32_t maxInstructions) {
    Machine& machine = program.machine;
    program.debuggerScreen.debugger.startRun();
    DebugStop stop = DebugStop::unfinished;
    if (machine.timing == Timing::classic) {
        stop = program.debuggerScreen.debugger.advance(machine, maxInstructions);
    } else {
        // One frame, as the loop runs it; the debugger steps inside it.
        do {
            stop = program.debuggerScreen.debugger.advance(machine, 1);
        } while (stop == DebugStop::unfinished && program.debuggerScreen.frameInstructions != 0);
    }
    if (stop == DebugStop::breakpoint) {
        openDebugger(program, stopMessage(stop));
    }
}

bool holdFault(Program& program, const char* text, MessageKind kind) {
    if (kind != MessageKind::critical || !program.debuggerScreen.session.opened ||
        program.debuggerScreen.session.releasing) {
        return false;
    }
    // Only a key pressed from here on lets the message through.
    pollAnyPress();
    program.debuggerScreen.session.holdsFault = true;
    program.debuggerScreen.session.faultText = text;
    program.debuggerScreen.session.faultKind = kind;
    openDebugger(program, text);
    return true;
}

void forgetDebuggerRun(Program& program) {
    program.debuggerScreen = DebuggerScreenState{program};
}
