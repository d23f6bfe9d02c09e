#include "presentation/debugger_panels.h"

#include "core/decoder.h"
#include "core/disassembler.h"
#include "core/profile.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace {

// A value of `digits` hexadecimal digits, then its change mark.
std::string marked(const char* name, std::uint32_t value, int digits, bool changed) {
    // The mark is a space when nothing changed, so a field keeps its width from one stop to the
    // next: PC at 0x20A gives "PC 020A*" after a change and "PC 020A " otherwise.
    char text[32];
    std::snprintf(text, sizeof text, "%s %0*X%c", name, digits, value, changed ? '*' : ' ');
    return text;
}

std::string marked(const char* name, std::string_view value, bool changed) {
    std::string text = name;
    text += ' ';
    text.append(value);
    text += changed ? '*' : ' ';
    return text;
}

// The fields of a line, a space between two.
std::string joined(std::initializer_list<std::string> fields) {
    std::string line;
    for (const std::string& field : fields) {
        if (!line.empty()) {
            line += ' ';
        }
        line += field;
    }
    return line;
}

const char* modeName(const MachineState& state) {
    return state.hiRes ? "128x64" : "64x32";
}

const char* timingName(Timing timing) {
    return timing == Timing::realTime ? "real time" : "classic";
}

std::vector<std::string> registerLines(const MachineState& now, const MachineState& before) {
    std::vector<std::string> lines;
    for (int row = 0; row < 4; ++row) {
        std::string line;
        for (int column = 0; column < 4; ++column) {
            const int v = row * 4 + column;
            // A one-digit register name built in place: row 2, column 3 gives v = 11 and the name
            // "VB". The closing zero is needed because marked() prints it as a C string.
            const char name[] = {'V', "0123456789ABCDEF"[v], '\0'};
            if (column != 0) {
                line += ' ';
            }
            line += marked(name, now.V[v], 2, now.V[v] != before.V[v]);
        }
        lines.push_back(line);
    }
    // The space after "I" makes the name as wide as "PC".
    lines.push_back(joined(
        {marked("I ", now.I, 4, now.I != before.I), marked("PC", now.pc, 4, now.pc != before.pc)}));
    lines.push_back(
        joined({marked("SP", static_cast<std::uint32_t>(now.sp), 2, now.sp != before.sp),
                marked("DT", static_cast<std::uint32_t>(now.delayTimer), 2,
                       now.delayTimer != before.delayTimer),
                marked("ST", static_cast<std::uint32_t>(now.soundTimer), 2,
                       now.soundTimer != before.soundTimer)}));
    lines.push_back(marked("Mode", modeName(now), now.hiRes != before.hiRes));
    lines.push_back(
        marked("Profile", profileInfo(now.profile).displayName, now.profile != before.profile));
    lines.push_back(marked("Timing", timingName(now.timing), now.timing != before.timing));
    return lines;
}

std::vector<std::string> stackLines(const MachineState& state) {
    if (state.sp <= 0) {
        return {"(empty)"};
    }
    std::vector<std::string> lines;
    // An sp above stackDepth is cut to it, so the loop never reads past the stack array.
    const std::int32_t depth = std::min<std::int32_t>(state.sp, MachineState::stackDepth);
    for (std::int32_t entry = 0; entry < depth; ++entry) {
        char text[16];
        std::snprintf(text, sizeof text, "%2d %04X", entry, state.stack[entry]);
        lines.emplace_back(text);
    }
    return lines;
}

// Reads a big-endian word: bytes 12 and 34 give 0x1234. Both addresses are masked separately, so
// with a mask of 0xFFF a word at 0xFFF takes its low byte from address 0.
std::uint16_t wordAt(const MachineState& state, std::uint32_t address) {
    const std::uint32_t mask = state.addressMask();
    return static_cast<std::uint16_t>(state.memory[address & mask] << 8 |
                                      state.memory[(address + 1) & mask]);
}

// The instruction after the one at `address`, which is four bytes long where it is XO-CHIP's
// F000 NNNN.
std::uint32_t nextInstruction(const MachineState& state, std::uint32_t address, bool xoChip) {
    const std::uint32_t next = address + instructionLength(wordAt(state, address), xoChip);
    // Returning the address itself signals the end of memory, on which addDisassembly stops. With
    // a limit of 0x1000, a two-byte instruction at 0xFFE has no successor and yields 0xFFE again.
    return next < state.memoryLimit ? next : address;
}

void addDisassembly(const DebuggerPanelInput& input, DebuggerPanels& panels) {
    const MachineState& state = input.now;
    const bool xoChip = profileInfo(state.profile).xoChip;
    const std::uint32_t cursor = input.cursor & state.addressMask();
    std::uint32_t first = cursor;
    // Near address 0 the steps back stop early, so the listing then starts at the bottom of memory
    // and the cursor sits above the middle.
    for (int k = 0; k < disassemblyLinesAround; ++k) {
        first = previousInstruction(first);
    }
    std::uint32_t address = first;
    for (int k = 0; k < 2 * disassemblyLinesAround + 1; ++k) {
        const std::uint16_t opcode = wordAt(state, address);
        // The PC is masked like the cursor, as listed addresses are compared with it directly.
        const bool atPc = address == (state.pc & state.addressMask());
        char text[64];
        std::snprintf(text, sizeof text, "%s%c %04X %04X  %s", atPc ? "=>" : "  ",
                      input.breakpointAt(address) ? 'B' : ' ', address, opcode,
                      disassemble(opcode, xoChip, wordAt(state, address + 2)).c_str());
        // Taken before the line is appended, the size is the index this line will have. If no
        // listed address matches, cursorLine and pcLine keep the values they had.
        const int line = static_cast<int>(panels.disassembly.size());
        panels.cursorLine = address == cursor ? line : panels.cursorLine;
        panels.pcLine = atPc ? line : panels.pcLine;
        panels.disassembly.emplace_back(text);
        const std::uint32_t next = nextInstruction(state, address, xoChip);
        if (next == address) {
            break;
        }
        address = next;
    }
}

std::vector<std::string> memoryLines(const MachineState& state) {
    constexpr std::uint32_t rowBytes = 8;
    const std::uint32_t at = state.I & state.addressMask();
    const std::uint32_t row = at / rowBytes;
    const std::uint32_t rows = state.memoryLimit / rowBytes;
    // The values are unsigned, so the subtraction is made only when it cannot wrap; near address 0
    // the rows start at 0 and fewer of them precede I.
    const std::uint32_t firstRow = row < memoryRowsAround ? 0 : row - memoryRowsAround;
    const std::uint32_t endRow = std::min(rows, row + memoryRowsAround + 1);
    std::vector<std::string> lines;
    for (std::uint32_t r = firstRow; r < endRow; ++r) {
        char text[8];
        std::snprintf(text, sizeof text, "%04X:", r * rowBytes);
        std::string line = text;
        for (std::uint32_t b = r * rowBytes; b < (r + 1) * rowBytes; ++b) {
            // The bracket before I's byte takes the place of the space; the one after it that of
            // the next byte's space, so the columns stay.
            const bool closes = b == at + 1 && b % rowBytes != 0;
            const char before = b == at ? '[' : (closes ? ']' : ' ');
            std::snprintf(text, sizeof text, "%c%02X", before, state.memory[b]);
            line += text;
        }
        line += at == (r + 1) * rowBytes - 1 ? "]" : " ";
        lines.push_back(line);
    }
    return lines;
}

std::string keypadText(const MachineState& state) {
    std::string held;
    for (int k = 0; k < 16; ++k) {
        // Any nonzero value counts as held; keys 1 and A down give "1 A".
        if (state.keys[k] != 0) {
            if (!held.empty()) {
                held += ' ';
            }
            held += "0123456789ABCDEF"[k];
        }
    }
    return held.empty() ? "none" : held;
}

} // namespace

// Addresses 0 and 1 come back unchanged, so repeated steps settle there instead of wrapping below
// zero.
std::uint32_t previousInstruction(std::uint32_t address) {
    // Every instruction is two bytes long, so the one before starts two bytes back.
    return address >= 2 ? address - 2 : address;
}

DebuggerPanels composeDebuggerPanels(const DebuggerPanelInput& input) {
    DebuggerPanels panels;
    panels.registers = registerLines(input.now, input.lastStop);
    panels.stack = stackLines(input.now);
    addDisassembly(input, panels);
    panels.memory = memoryLines(input.now);
    panels.keypad = keypadText(input.now);
    return panels;
}
