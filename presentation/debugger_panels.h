#pragma once

#include "core/machine_state.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The text of the debugger's panels while a rom is held, one string a line, each line meant for
// a monospace face: the columns of a panel line up from line to line. The drawing places the
// panels beside the small display; this part only says what they read, so that it is the same
// in both timings and both modes and can be checked without a screen.

// What the panels show besides the machine: the state at the previous stop (a register that
// differs from it is marked), the breakpoints, and the disassembly's cursor.
struct DebuggerPanelInput {
    const MachineState& now;
    const MachineState& lastStop;
    std::function<bool(std::uint32_t)> breakpointAt;
    // The address of the disassembly line the cursor is on; the panel is centred on it.
    std::uint32_t cursor = 0;
};

struct DebuggerPanels {
    // V0-VF four a line, then I, PC, SP, DT, ST, the mode, the profile and the timing; a value
    // changed since the previous stop is followed by '*', an unchanged one by a space.
    std::vector<std::string> registers;
    // The return addresses, the outermost call first and the deepest last; "(empty)" for none.
    std::vector<std::string> stack;
    // The instructions around the cursor, as many before it as after it where memory allows
    // (at its start the window keeps its length, at its end it stops with the last word):
    // "=>" before PC's line, "B" where a breakpoint is.
    std::vector<std::string> disassembly;
    // The lines of `disassembly` that hold the cursor and PC; -1 for one outside it.
    int cursorLine = -1;
    int pcLine = -1;
    // Hexadecimal bytes around I, eight a line; I's byte is set in brackets.
    std::vector<std::string> memory;
    // The keypad keys held, as their hexadecimal digits.
    std::string keypad;
};

// The disassembly's lines before and after the cursor's, and memory's rows before and after I's.
inline constexpr int disassemblyLinesAround = 8;
inline constexpr int memoryRowsAround = 3;

DebuggerPanels composeDebuggerPanels(const DebuggerPanelInput& input);

// The address of the instruction before the one at `address`, as the disassembly steps
// backwards; `address` itself at the start of memory, where there is none before it.
std::uint32_t previousInstruction(std::uint32_t address);
