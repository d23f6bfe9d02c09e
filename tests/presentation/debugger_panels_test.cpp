// The debugger's panels as text: what each reads for a machine held between two instructions.
#include "presentation/debugger_panels.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// A machine with a few bytes of rom at 0x200 and its pc there.
MachineState stateWith(std::initializer_list<std::uint8_t> rom) {
    MachineState state;
    // Bytes go in upward from romStart, so the first two form the instruction at 0x200 and the
    // next two the one at 0x202.
    std::uint32_t at = MachineState::romStart;
    for (const std::uint8_t byte : rom) {
        state.memory[at++] = byte;
    }
    return state;
}

// Composes the panels with the cursor on pc, so the window of the disassembly is centred there.
// The lambda holds its own copy of the breakpoint set, which an empty default leaves without a
// hit.
DebuggerPanels panelsOf(const MachineState& now, const MachineState& lastStop,
                        std::set<std::uint32_t> breakpoints = {}) {
    return composeDebuggerPanels(
        {now, lastStop, [breakpoints](std::uint32_t a) { return breakpoints.contains(a); },
         now.pc});
}

TEST(DebuggerPanelsTest, RegistersMarkEachValueChangedSinceTheLastStop) {
    MachineState before;
    // A copy, so the fields set below are the only differences the panels can find.
    MachineState now = before;
    now.V[0x3] = 0x2A;
    now.V[0xF] = 0x01;
    now.I = 0x0234;
    now.delayTimer = 0x3C;
    now.hiRes = true;
    const DebuggerPanels panels = panelsOf(now, before);
    ASSERT_EQ(panels.registers.size(), 9u);
    // The mark takes the place of a blank after the value, so "V3 2A*" is as wide as "V7 00 " and
    // the columns stay aligned.
    EXPECT_EQ(panels.registers[0], "V0 00  V1 00  V2 00  V3 2A*");
    EXPECT_EQ(panels.registers[1], "V4 00  V5 00  V6 00  V7 00 ");
    EXPECT_EQ(panels.registers[3], "VC 00  VD 00  VE 00  VF 01*");
    EXPECT_EQ(panels.registers[4], "I  0234* PC 0200 ");
    EXPECT_EQ(panels.registers[5], "SP 00  DT 3C* ST 00 ");
    EXPECT_EQ(panels.registers[6], "Mode 128x64*");
    EXPECT_EQ(panels.registers[8], "Timing classic ");

    // At the stop itself nothing has changed yet.
    for (const std::string& line : panelsOf(now, now).registers) {
        EXPECT_EQ(line.find('*'), std::string::npos) << line;
    }
}

TEST(DebuggerPanelsTest, StackListsTheCallsOutermostFirstDeepestLast) {
    MachineState state;
    EXPECT_EQ(panelsOf(state, state).stack, std::vector<std::string>{"(empty)"});
    // sp counts the calls in use: with 3, entries 0 to 2 are listed, and with 0 the panel reads
    // "(empty)".
    state.sp = 3;
    state.stack[0] = 0x202;
    state.stack[1] = 0x310;
    state.stack[2] = 0x4A6;
    EXPECT_EQ(panelsOf(state, state).stack,
              (std::vector<std::string>{" 0 0202", " 1 0310", " 2 04A6"}));
}

TEST(DebuggerPanelsTest, DisassemblyShowsTheLinesAroundPcWithItsBreakpoints) {
    // Four instructions of two bytes each, at 0x200, 0x202, 0x204 and 0x206; pc is put on the
    // second so that known code lies on both sides of it.
    MachineState state = stateWith({0x00, 0xE0, 0x6A, 0x05, 0x22, 0x08, 0x12, 0x00});
    state.pc = 0x202;
    const DebuggerPanels panels = panelsOf(state, state, {0x204});
    ASSERT_EQ(panels.disassembly.size(), 2u * disassemblyLinesAround + 1);
    ASSERT_EQ(panels.pcLine, disassemblyLinesAround);
    EXPECT_EQ(panels.cursorLine, panels.pcLine);
    // Decoded backwards from pc: the line before it is the instruction two bytes back.
    EXPECT_EQ(panels.disassembly[panels.pcLine - 1], "    0200 00E0  cls");
    EXPECT_EQ(panels.disassembly[panels.pcLine], "=>  0202 6A05  ld va, 0x05");
    EXPECT_EQ(panels.disassembly[panels.pcLine + 1], "  B 0204 2208  call 0x208");
    // Each line begins with four characters of markers, then four digits of address. Every
    // instruction here takes two bytes, so the first line lies 2 * disassemblyLinesAround bytes
    // before pc: 0x202 - 0x10 = 0x1F2.
    EXPECT_EQ(panels.disassembly.front().substr(4, 4), "01F2");
}

// XO-CHIP's F000 NNNN is one line of four bytes there; elsewhere F000 is a word of its own.
TEST(DebuggerPanelsTest, DisassemblyReadsXoChipsLongLoadAsOneInstruction) {
    MachineState state = stateWith({0xF0, 0x00, 0x12, 0x34, 0x00, 0xE0});
    state.pc = 0x200;
    state.profile = Profile::xoChip;
    DebuggerPanels panels = panelsOf(state, state);
    EXPECT_EQ(panels.disassembly[panels.pcLine], "=>  0200 F000  ld i, long 0x1234");
    EXPECT_EQ(panels.disassembly[panels.pcLine + 1], "    0204 00E0  cls");

    state.profile = Profile::superChip11;
    panels = panelsOf(state, state);
    // Under this profile the word after F000 gets its own line, so the next address is 0x202 where
    // XO-CHIP had 0x204.
    EXPECT_EQ(panels.disassembly[panels.pcLine + 1].substr(4, 4), "0202");
}

TEST(DebuggerPanelsTest, DisassemblyFollowsTheCursorAndStopsAtTheEndsOfMemory) {
    const struct {
        std::uint32_t cursor;
        std::size_t lines;
        // Index of the cursor's line in the window. With the window starting at 0x000, address
        // 0x006 is the fourth instruction, hence index 3.
        int cursorLine;
        std::string firstAddress;
    } cases[] = {
        // Near the start the window keeps its length and the cursor moves up in it.
        {0x000, 2 * disassemblyLinesAround + 1, 0, "0000"},
        {0x006, 2 * disassemblyLinesAround + 1, 3, "0000"},
        // At the end of memory it ends with the last instruction.
        {0xFFE, disassemblyLinesAround + 1, disassemblyLinesAround, "0FEE"},
        {0x600, 2 * disassemblyLinesAround + 1, disassemblyLinesAround, "05F0"},
    };
    const MachineState state = stateWith({0x00, 0xE0});
    for (const auto& c : cases) {
        const DebuggerPanels panels =
            composeDebuggerPanels({state, state, [](std::uint32_t) { return false; }, c.cursor});
        EXPECT_EQ(panels.disassembly.size(), c.lines) << std::hex << c.cursor;
        EXPECT_EQ(panels.cursorLine, c.cursorLine) << std::hex << c.cursor;
        EXPECT_EQ(panels.disassembly.front().substr(4, 4), c.firstAddress) << std::hex << c.cursor;
        // pc (0x200) lies in none of these windows.
        EXPECT_EQ(panels.pcLine, -1) << std::hex << c.cursor;
    }
}

TEST(DebuggerPanelsTest, MemoryShowsTheRowsAroundIWithItsByteInBrackets) {
    MachineState state;
    for (std::uint32_t a = 0; a < state.memoryLimit; ++a) {
        // Each byte holds the low byte of its own address, so a row's expected text follows from
        // its label: the row at 0x0210 reads 10 to 17.
        state.memory[a] = static_cast<std::uint8_t>(a);
    }
    const struct {
        std::uint32_t I;
        std::size_t rows;
        std::string first;
        std::string ofI;
    } cases[] = {
        {0x212, 7, "01F8: F8 F9 FA FB FC FD FE FF ", "0210: 10 11[12]13 14 15 16 17 "},
        {0x217, 7, "01F8: F8 F9 FA FB FC FD FE FF ", "0210: 10 11 12 13 14 15 16[17]"},
        {0x218, 7, "0200: 00 01 02 03 04 05 06 07 ", "0218:[18]19 1A 1B 1C 1D 1E 1F "},
        {0x001, 4, "0000: 00[01]02 03 04 05 06 07 ", "0000: 00[01]02 03 04 05 06 07 "},
        {0xFFF, 4, "0FE0: E0 E1 E2 E3 E4 E5 E6 E7 ", "0FF8: F8 F9 FA FB FC FD FE[FF]"},
    };
    for (const auto& c : cases) {
        state.I = c.I;
        const std::vector<std::string> rows = panelsOf(state, state).memory;
        ASSERT_EQ(rows.size(), c.rows) << std::hex << c.I;
        EXPECT_EQ(rows.front(), c.first) << std::hex << c.I;
        const auto ofI = std::find(rows.begin(), rows.end(), c.ofI);
        EXPECT_NE(ofI, rows.end()) << std::hex << c.I;
        for (const std::string& row : rows) {
            // The brackets replace the blanks around the byte, so marking it must not change the
            // width of a row.
            EXPECT_EQ(row.size(), c.first.size()) << row;
        }
    }
}

TEST(DebuggerPanelsTest, KeypadListsTheHeldKeys) {
    MachineState state;
    EXPECT_EQ(panelsOf(state, state).keypad, "none");
    // The index is the key's number; a held key is listed as its hexadecimal digit, in ascending
    // order.
    state.keys[0x1] = 1;
    state.keys[0xA] = 1;
    state.keys[0xF] = 1;
    EXPECT_EQ(panelsOf(state, state).keypad, "1 A F");
}

} // namespace
