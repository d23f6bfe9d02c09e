// Skips, jumps, calls and returns, and the step's bookkeeping of the last opcode.
#include "tests/core/core_test.h"

namespace {

class FlowTest : public CoreTest {};

struct SkipCase {
    const char* name;
    std::uint16_t opcode;
    std::vector<RegisterValue> registers;
    int heldKey; // -1 for none
    bool taken;
};

TEST_F(FlowTest, SkipsPassOverOneInstructionWhenTheirConditionHolds) {
    // Values one below and one above NN, 0x41 and 0x43 against 0x42, tell a test for equality from
    // a test of order.
    const SkipCase cases[] = {
        {"3XNN equal", 0x3A42, {{0xA, 0x42}}, -1, true},
        {"3XNN different", 0x3A42, {{0xA, 0x41}}, -1, false},
        {"3XNN VX above NN", 0x3A42, {{0xA, 0x43}}, -1, false},
        {"4XNN different", 0x4A42, {{0xA, 0x41}}, -1, true},
        {"4XNN VX above NN", 0x4A42, {{0xA, 0x43}}, -1, true},
        {"4XNN equal", 0x4A42, {{0xA, 0x42}}, -1, false},
        {"5XY0 equal", 0x5120, {{1, 9}, {2, 9}}, -1, true},
        {"5XY0 different", 0x5120, {{1, 9}, {2, 8}}, -1, false},
        {"5XY7 ignores the low nibble", 0x5127, {{1, 9}, {2, 9}}, -1, true},
        {"9XY0 different", 0x9120, {{1, 9}, {2, 8}}, -1, true},
        {"9XY0 equal", 0x9120, {{1, 9}, {2, 9}}, -1, false},
        {"9XY3 ignores the low nibble", 0x9123, {{1, 9}, {2, 8}}, -1, true},
        {"EX9E key held", 0xE39E, {{3, 0xC}}, 0xC, true},
        {"EX9E other key held", 0xE39E, {{3, 0xC}}, 0xB, false},
        {"EXA1 key not held", 0xE3A1, {{3, 0xC}}, -1, true},
        {"EXA1 key held", 0xE3A1, {{3, 0xC}}, 0xC, false},
        // Only 16 keys exist: VX above 15 names the key of its low nibble.
        {"EX9E VX 0x1C names key C", 0xE39E, {{3, 0x1C}}, 0xC, true},
        {"EXA1 VX 0xF5 names key 5", 0xE3A1, {{3, 0xF5}}, 0x5, false},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        place({c.opcode}, 0x300);
        machine.pc = 0x300;
        setRegisters(c.registers);
        // -1 must not reach the index; it would write in front of the keys.
        if (c.heldKey >= 0) {
            machine.keys[c.heldKey] = 1;
        }
        step();
        // The recorded address is the final pc less 2, not where the skip stood: from 0x300 a
        // taken skip ends at 0x304 and records 0x302.
        EXPECT_EQ(machine.pc, c.taken ? 0x304u : 0x302u);
        EXPECT_EQ(machine.lastOpcodeAddress, c.taken ? 0x302u : 0x300u);
        EXPECT_EQ(machine.lastOpcode, c.opcode);
    }
}

TEST_F(FlowTest, JumpsLandOnTheirTargetAndRecordTheAddressTwoShort) {
    struct JumpCase {
        const char* name;
        std::uint16_t opcode;
        int v0;
        std::uint32_t lastAddress;
        std::uint32_t pc;
    };
    // The recorded address is the target less 2, 0x234 giving 0x232. The last case sums 0xFFF +
    // 0xFF = 0x10FE, past memory, with no message from the jump itself; the fetch after it would
    // raise one.
    const JumpCase cases[] = {
        {"1NNN", 0x1234, 0, 0x232, 0x234},
        {"1NNN into interpreter memory passes unreported", 0x1100, 0, 0x0FE, 0x100},
        {"BNNN adds V0", 0xB300, 4, 0x302, 0x304},
        {"BNNN can reach past memory", 0xBFFF, 0xFF, 0x10FC, 0x10FE},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        place({c.opcode});
        machine.V[0] = static_cast<std::uint8_t>(c.v0);
        step();
        EXPECT_EQ(machine.lastOpcode, c.opcode);
        EXPECT_EQ(machine.lastOpcodeAddress, c.lastAddress);
        EXPECT_EQ(machine.pc, c.pc);
        EXPECT_TRUE(host.messages.empty());
    }
}

TEST_F(FlowTest, CallSavesItsOwnAddressAndReturnContinuesAfterIt) {
    // The call at 0x202 saves 0x202, and the return adds 2 to go on at 0x204; saving 0x204 instead
    // would make the return pass over an instruction.
    place({0x6000, 0x2400});
    place({0x7001, 0x00EE}, 0x400);
    step(2);
    EXPECT_EQ(machine.pc, 0x400u);
    ASSERT_EQ(machine.sp, 1);
    EXPECT_EQ(machine.stack[0], 0x202u);
    step(2);
    EXPECT_EQ(machine.pc, 0x204u);
    EXPECT_EQ(machine.sp, 0);
    EXPECT_EQ(machine.V[0], 1);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(FlowTest, SixteenNestedCallsAndTheirReturnsAreLegal) {
    // Each subroutine at 0x300 + 4k calls the next one, the last returns.
    for (std::uint16_t k = 0; k < 15; ++k) {
        // For k = 0 this puts 0x2304 at 0x300 and a return at 0x302; for k = 14 the call at 0x338
        // goes to 0x33C, the last subroutine.
        place({static_cast<std::uint16_t>(0x2300 + 4 * (k + 1)), 0x00EE}, 0x300 + 4 * k);
    }
    place({0x00EE}, 0x300 + 4 * 15);
    place({0x2300});
    // One call from 0x200 and fifteen nested ones fill the stack exactly; a seventeenth would be a
    // fault.
    step(16);
    EXPECT_EQ(machine.sp, 16);
    EXPECT_EQ(machine.pc, 0x33Cu);
    step(16);
    EXPECT_EQ(machine.sp, 0);
    EXPECT_EQ(machine.pc, 0x202u);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(machine.halted);
}

TEST_F(FlowTest, GroupZeroLooksOnlyAtTheLowByte) {
    // A call made by hand from 0x250: 0x02EE must return like 0x00EE, to 0x250 + 2.
    machine.sp = 1;
    machine.stack[0] = 0x250;
    place({0x02EE});
    step();
    EXPECT_EQ(machine.pc, 0x252u);
    EXPECT_EQ(machine.sp, 0);

    SetUp();
    machine.display[5] = 1;
    place({0x0AC3});
    step();
    // 0x0AC3 scrolls like 0x00C3, three rows of 64 cells down: cell 5 moves to 5 + 192 = 197.
    EXPECT_EQ(machine.display[5 + 3 * 64], 1);
    EXPECT_EQ(machine.display[5], 0);

    SetUp();
    machine.display[77] = 1;
    place({0x05E0});
    step();
    EXPECT_EQ(machine.display[77], 0);
}

TEST_F(FlowTest, OpcodesWithoutAnActionPassSilently) {
    const std::uint16_t opcodes[] = {0x0000, 0x00E5, 0x00EF, 0x00F3, 0x00FA, 0xE0FF, 0xE19F};
    for (const std::uint16_t opcode : opcodes) {
        SCOPED_TRACE(opcode);
        SetUp();
        // A lit cell and a set register are the markers: a clear or scroll would erase or move the
        // cell.
        machine.display[100] = 1;
        machine.V[0] = 0x5A;
        place({opcode});
        step();
        EXPECT_EQ(machine.pc, 0x202u);
        EXPECT_EQ(machine.display[100], 1);
        EXPECT_EQ(machine.V[0], 0x5A);
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(host.renderedFrames, 0);
    }
}

TEST_F(FlowTest, ClearedMemoryRunsAsZeroWordsTwoBytesAStep) {
    machine.pc = 0x800;
    step(100);
    // 100 steps of two bytes end at 0x8C8, well inside memory, so no fetch fault interferes.
    EXPECT_EQ(machine.pc, 0x800u + 200);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(FlowTest, ModeSwitchesKeepTheBufferAndRecomputeTheGeometry) {
    machine.display[70] = 1;
    // Cell 5000 lies past the 64 * 32 = 2048 cells of low resolution, so it shows that switching
    // back leaves the rest of the buffer alone too.
    machine.display[5000] = 1;
    place({0x00FF, 0x00FE});
    step();
    EXPECT_TRUE(machine.hiRes);
    EXPECT_EQ(host.geometryUpdates, 1);
    step();
    EXPECT_FALSE(machine.hiRes);
    EXPECT_EQ(host.geometryUpdates, 2);
    EXPECT_EQ(machine.display[70], 1);
    EXPECT_EQ(machine.display[5000], 1);
    EXPECT_EQ(host.renderedFrames, 0);
}

TEST_F(FlowTest, ClearScreenClearsAllCellsInEitherMode) {
    for (const bool hiRes : {false, true}) {
        SCOPED_TRACE(hiRes);
        SetUp();
        machine.hiRes = hiRes;
        std::fill(std::begin(machine.display), std::end(machine.display), 1);
        place({0x00E0});
        step();
        // 128 * 64 = 8192: in low resolution too, the clear reaches the cells outside the 64 * 32
        // shown.
        EXPECT_EQ(std::count(std::begin(machine.display), std::end(machine.display), 0), 8192);
        EXPECT_EQ(host.renderedFrames, 1);
    }
}

} // namespace
