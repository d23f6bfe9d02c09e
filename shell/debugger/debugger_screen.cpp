#include "shell/debugger/debugger_screen.h"

#include "core/debugger.h"
#include "input/key_state.h"
#include "platform/window/window.h"
#include "play/stepping.h"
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

// The real-time frame that the debugger is inside: the instructions it ran of it so far
// (play/stepping.h).
int frameInstructions = 0;

void stepInstruction(Machine& machine) {
    stepPlayedInstruction(machine, program.loaded.instructionsPerFrame, frameInstructions);
}

Debugger debugger{stepInstruction};

struct Session {
    bool opened = false;     // the debugger was opened in this run of the program
    bool busy = false;       // a step over or out, or the end of a frame, goes on
    bool armed = false;      // the rom runs on to the next breakpoint
    bool holdsFault = false; // the halting message waits for the next key
    bool releasing = false;  // the held message is on its way to the host
    std::string faultText;
    MessageKind faultKind = MessageKind::critical;
    // The machine at the previous stop, against which the registers are marked, and at this
    // one, which the next stop is marked against.
    MachineState previousStop;
    MachineState thisStop;
    std::uint32_t cursor = 0;
    std::string message;
};
Session session;

// The screen is drawn after every change and whenever something else was presented over it (a
// repaint of the window draws the rom's display alone).
FrameKeeper screenFrame;

void drawScreen() {
    const Machine& machine = program.machine;
    const DebuggerPanelInput input{machine.state(), session.previousStop,
                                   [](std::uint32_t a) { return debugger.breakpointAt(a); },
                                   session.cursor};
    screenFrame.framePresenting(device);
    drawDebuggerScreen(machine, shownPalette(),
                       {composeDebuggerPanels(input), session.message, keyList});
    screenFrame.framePresented(device, false);
}

// The rom stopped in the debugger: its registers are marked against the previous stop, and the
// cursor goes to PC.
void stopHere(const std::string& message) {
    session.busy = false;
    session.previousStop = session.thisStop;
    session.thisStop = program.machine.state();
    session.cursor = program.machine.pc & program.machine.addressMask();
    session.message = message;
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
void advanceGoal() {
    const DebugStop stop = debugger.advance(program.machine, instructionsPerLoopPass);
    if (stop == DebugStop::unfinished) {
        session.busy = true;
        return;
    }
    const char* message = session.holdsFault ? session.faultText.c_str() : stopMessage(stop);
    stopHere(message);
}

void moveCursor(int instructions) {
    std::uint32_t& cursor = session.cursor;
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
void leaveDebugger() {
    session.busy = false;
    while (frameInstructions != 0 && !program.machine.halted) {
        stepInstruction(program.machine);
    }
    debugger.forgetHistory();
}

void resume() {
    session.armed = debugger.anyBreakpoint();
    if (!session.armed) {
        leaveDebugger();
    }
    session.busy = false;
    program.runState = RunState::running;
    showDisplay(program.machine, shownPalette());
}

// The held halting message comes up as it would have without the debugger.
void releaseFault() {
    session.holdsFault = false;
    session.releasing = true;
    program.runState = RunState::running;
    programHost.showMessage(session.faultText.c_str(), session.faultKind);
    session.releasing = false;
}

// Acts on one key; true when the screen changed.
bool serveKey(DebuggerKey key) {
    Machine& machine = program.machine;
    switch (key) {
    case DebuggerKey::stepIn:
        debugger.startStepIn();
        break;
    case DebuggerKey::stepOut:
        debugger.startStepOut(machine);
        break;
    case DebuggerKey::stepOver:
        debugger.startStepOver(machine);
        break;
    case DebuggerKey::stepBack:
        stopHere(debugger.stepBack(machine) ? "" : "No earlier instruction is kept.");
        return true;
    case DebuggerKey::cursorUp:
        moveCursor(-1);
        return true;
    case DebuggerKey::cursorDown:
        moveCursor(1);
        return true;
    case DebuggerKey::pageUp:
        moveCursor(-pageLines);
        return true;
    case DebuggerKey::pageDown:
        moveCursor(pageLines);
        return true;
    case DebuggerKey::breakpoint:
        debugger.toggleBreakpoint(session.cursor);
        return true;
    }
    advanceGoal();
    return true;
}

// A state saved here is the held machine; one loaded here is held in its turn, the panels
// showing it as a new stop: its registers marked against the machine before it, the cursor on
// its PC, and no way back across it for Shift+F10.
void serveSlotKey(SlotPress press) {
    Machine& machine = program.machine;
    if (press.save) {
        session.message = saveStateSlot(machine, loadedRomSha1(), press.slot);
        return;
    }
    bool loaded = false;
    const std::string text = loadStateSlot(machine, loadedRomSha1(), press.slot, loaded);
    if (!loaded) {
        session.message = text;
        return;
    }
    // A frame stepped into halfway belongs to the machine that was replaced.
    frameInstructions = 0;
    debugger.forgetHistory();
    stopHere(text);
}

} // namespace

void openDebugger(const std::string& reason) {
    Machine& machine = program.machine;
    machine.silenceTone();
    if (!session.opened) {
        // The first stop of the rom's run is marked against itself: nothing changed yet.
        session.thisStop = machine.state();
    }
    session.opened = true;
    session.armed = false;
    program.runState = RunState::paused;
    program.keyReader.takeDebuggerPresses();
    stopHere(reason);
    drawScreen();
}

void runDebuggerPass() {
    const bool escape = program.keyReader.updateKeyStates(program.machine.keys);
    const std::vector<DebuggerKey> keys = program.keyReader.takeDebuggerPresses();
    const bool pause = program.keyReader.takeRomActionPress(RomAction::pause);
    const SlotPress slot = program.keyReader.takeSlotPress();
    const bool screenshot = program.keyReader.takeRomActionPress(RomAction::screenshot);
    // The recording key acts on a running rom only: pressed here it would fire once it runs on.
    program.keyReader.takeRomActionPress(RomAction::record);
    if (session.holdsFault && (escape || pause || !keys.empty() || pollAnyPress())) {
        releaseFault();
        return;
    }
    if (escape) {
        leaveDebugger();
        program.runState = RunState::menu;
        return;
    }
    if (pause) {
        resume();
        return;
    }
    bool changed = false;
    if (program.keyReader.takeRomActionPress(RomAction::restart)) {
        // The restarted rom is held at its first instruction.
        restartRom();
        openDebugger("Restarted.");
        return;
    }
    if (program.keyReader.takeRomActionPress(RomAction::mute)) {
        toggleMute();
    }
    if (session.busy) {
        advanceGoal();
        changed = true;
    }
    // The moment the rom is held at is what one keeps: the slot keys and the screenshot act on
    // it here as on a running rom, their text in the message line. While a step runs long they
    // wait for it, as the stepping keys do.
    if (slot.slot != 0 && !session.busy && !program.machine.halted) {
        serveSlotKey(slot);
        changed = true;
    }
    if (screenshot && !session.busy) {
        session.message = takeScreenshot();
        changed = true;
    }
    for (const DebuggerKey key : keys) {
        // A key that went down while a step ran long is read once the step is done.
        changed = (!session.busy && serveKey(key)) || changed;
    }
    // The escape key read by a step's key refresh leaves for the menu as it does from a running
    // rom.
    if (program.flags.stopRequested && !program.flags.exitRequested) {
        program.flags.stopRequested = false;
        leaveDebugger();
        program.runState = RunState::menu;
        return;
    }
    if (changed || screenFrame.needsDrawing(device)) {
        drawScreen();
    }
    if (!changed) {
        waitForEvents(idleTick);
    }
}

bool runsToBreakpoints() {
    return session.armed;
}

void runToBreakpointPass(std::uint32_t maxInstructions) {
    Machine& machine = program.machine;
    debugger.startRun();
    DebugStop stop = DebugStop::unfinished;
    if (machine.timing == Timing::classic) {
        stop = debugger.advance(machine, maxInstructions);
    } else {
        // One frame, as the loop runs it; the debugger steps inside it.
        do {
            stop = debugger.advance(machine, 1);
        } while (stop == DebugStop::unfinished && frameInstructions != 0);
    }
    if (stop == DebugStop::breakpoint) {
        openDebugger(stopMessage(stop));
    }
}

bool holdFault(const char* text, MessageKind kind) {
    if (kind != MessageKind::critical || !session.opened || session.releasing) {
        return false;
    }
    // Only a key pressed from here on lets the message through.
    pollAnyPress();
    session.holdsFault = true;
    session.faultText = text;
    session.faultKind = kind;
    openDebugger(text);
    return true;
}

void forgetDebuggerRun() {
    debugger = Debugger{stepInstruction};
    session = Session{};
    frameInstructions = 0;
}
