#pragma once

// The shell's debugger part: it owns the debugger's screen and its stepping, breakpoints and
// step back while the rom is held between two instructions.

#include "core/debugger.h"
#include "core/machine.h"
#include "presentation/frame_keeper.h"
#include "shell/debugger/debugged_step.h"

#include <cstdint>
#include <string>

// The debugger on the screen: the pause key holds the running rom between two instructions
// and shows the debugger's screen, where the stepping keys run it an instruction (or a call) at
// a time, or back, and the cursor's keys set breakpoints; the pause key again lets it run on,
// up to the next breakpoint reached. While it is closed and no breakpoint is set, nothing of
// it runs.

// The rom is held (RunState::paused) at the next instruction; `reason` is shown on the
// screen. Silences the tone.
void openDebugger(Program& program, const std::string& reason);

// One pass of the main loop while the rom is held: the keys read, the steps run (a step over
// or out that runs long goes on in later passes), the screen drawn after a change; a pass
// with nothing to do waits for the window.
void runDebuggerPass(Program& program);

// Whether a running rom runs through the debugger: a breakpoint is set since it was let go.
bool runsToBreakpoints(const Program& program);

// A running pass of such a rom, in place of the loop's own: a real-time frame, or up to
// `maxInstructions` in classic timing; reaching a breakpoint holds the rom there.
void runToBreakpointPass(Program& program, std::uint32_t maxInstructions);

// The machine's critical message (a fault), when the debugger was opened in this run of the
// rom: the rom is held with the message on the debugger's screen, and at the next key the
// message comes up through the host as it does without the debugger. False, with nothing done,
// otherwise, and for the message that the debugger lets through.
bool holdFault(Program& program, const char* text, MessageKind kind);

// A rom was accepted into the machine: its run starts without breakpoints, history or the
// debugger opened.
void forgetDebuggerRun(Program& program);

// What the debugger keeps while the program runs, which the program holds.
struct DebuggerScreenState {
    // The debugger steps the rom of `program`, which holds this state.
    explicit DebuggerScreenState(Program& program)
        : debugger([&program](Machine& machine) { stepDebuggedInstruction(program, machine); }) {}

    // The real-time frame that the debugger is inside: the instructions it ran of it so far
    // (play/stepping.h).
    int frameInstructions = 0;
    Debugger debugger;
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
    } session;
    // The screen is drawn after every change and whenever something else was presented over it
    // (a repaint of the window draws the rom's display alone).
    FrameKeeper screenFrame;
};
