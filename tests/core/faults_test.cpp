// The critical messages of the running rom: their exact texts, their kinds, and the state that
// the faulting instruction leaves.
#include "tests/core/core_test.h"

#include <cstdio>
#include <string>

namespace {

class FaultTest : public CoreTest {
  protected:
    // The one critical message the test expects.
    void expectOneMessage(const std::string& text, MessageKind kind = MessageKind::critical) {
        // A failed ASSERT leaves this helper before messages[0] is read from an empty list; the
        // calling test still runs on to its next line.
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, text);
        EXPECT_EQ(host.messages[0].kind, kind);
    }
};

// Call and return faults end in this text; the unknown-opcode, fetch and exit messages below are
// compared without it.
const std::string closing = "\nCannot recover from critical error; terminating...";

TEST_F(FaultTest, CallIntoInterpreterMemoryNamesTheInstructionBeforeIt) {
    machine.romEnd = 0x2F6;
    // The jump at 0x200 passes over 0x202, so the call sits at 0x206 and the opcode run before it
    // at 0x204. The message must name that one, not the call itself or the first instruction.
    place({0x1204, 0x0000, 0x6005, 0x2150});
    step(3);
    expectOneMessage("Trying to jump to interpreter memory!\n"
                     "Jump address: 0x150.\n"
                     "Rom memory is mapped at 0x200 through 0x2F6.\n"
                     "Last opcode was 0x6005, processed at location 0x204." +
                     closing);
    EXPECT_TRUE(machine.halted);
    // The reported call is made all the same.
    EXPECT_EQ(machine.sp, 1);
    // The entry is the call's own address, 0x206, not the one after it; a return adds the 2.
    EXPECT_EQ(machine.stack[0], 0x206u);
    EXPECT_EQ(machine.pc, 0x150u);
}

TEST_F(FaultTest, CallTargetsAreCheckedAgainstTheRomRange) {
    struct TargetCase {
        std::uint16_t opcode;
        const char* reason; // nullptr when the call passes
    };
    // With romEnd at 0x300 the passing range is 0x200 through 0x300, both ends included: 0x1FF
    // falls below it and 0x302 above.
    const TargetCase cases[] = {
        {0x21FF, "Trying to jump to interpreter memory!\n"},
        {0x2200, nullptr},
        {0x2300, nullptr}, // romEnd itself passes
        {0x2302, "Trying to jump beyond rom data!\n"},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.opcode);
        // A new host empties the message list, which expectOneMessage needs, and a new machine has
        // run nothing yet, hence the opcode 0x0 at location 0x0 in the text.
        SetUp();
        machine.romEnd = 0x300;
        place({c.opcode});
        step();
        if (c.reason == nullptr) {
            EXPECT_TRUE(host.messages.empty());
            continue;
        }
        char detail[200];
        std::snprintf(detail, sizeof detail,
                      "Jump address: 0x%X.\nRom memory is mapped at 0x200 through 0x300.\n"
                      "Last opcode was 0x0, processed at location 0x0.",
                      c.opcode & 0xFFFu);
        expectOneMessage(c.reason + std::string(detail) + closing);
    }
}

TEST_F(FaultTest, ReturnWithAnEmptyStackTakesNoEntry) {
    machine.pc = 0x2A4;
    // A stale entry under the empty stack: a return that took it would go on at 0x502 instead of
    // 0x2A6.
    machine.stack[0] = 0x500;
    place({0x00EE}, 0x2A4);
    step();
    expectOneMessage("Trying to return from a sub-routine when no sub-routine jump has been made!\n"
                     "Trying to return to address at 0x2A4 from address 0x2A4." +
                     closing);
    EXPECT_EQ(machine.sp, 0);
    EXPECT_EQ(machine.pc, 0x2A6u);
    EXPECT_EQ(machine.lastOpcodeAddress, 0x2A4u);
}

TEST_F(FaultTest, CallWithAFullStackPushesNothing) {
    machine.sp = 16;
    for (std::uint32_t k = 0; k < 16; ++k) {
        // Distinct entries show an overwrite: the last is 0x400 + 2 * 15 = 0x41E, where a push of
        // this call would leave 0x202.
        machine.stack[k] = 0x400 + 2 * k;
    }
    machine.romEnd = 0x600;
    place({0x6A01, 0x2456});
    step(2);
    expectOneMessage(
        "Trying to jump to a sub-routine, but maximum sub-routine jumps has been reached!\n"
        "Jump address: 0x456.\n"
        "Rom memory is mapped at 0x200 through 0x600.\n"
        "Last opcode was 0x6A01, processed at location 0x200." +
        closing);
    EXPECT_EQ(machine.sp, 16);
    EXPECT_EQ(machine.stack[15], 0x41Eu);
    EXPECT_EQ(machine.pc, 0x204u);
}

TEST_F(FaultTest, AnInstructionRaisesOnlyItsFirstFault) {
    // Two faults at once: the stack is full and 0x100 lies below 0x200. The range check is
    // reported first, and the second fault adds no message, yet still nothing is pushed.
    machine.sp = 16;
    place({0x2100});
    step();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text.rfind("Trying to jump to interpreter memory!\n", 0), 0u);
    EXPECT_EQ(machine.sp, 16);
}

TEST_F(FaultTest, UnknownOpcodesShowFourDigitsAndTheirAddress) {
    struct UnknownCase {
        std::uint16_t opcode;
        const char* text;
    };
    const UnknownCase cases[] = {
        {0x0100, "Rom is trying to execute unknown opcode 0x0100 at address 0x2F0.\n"},
        {0x0010, "Rom is trying to execute unknown opcode 0x0010 at address 0x2F0.\n"},
        {0x00D1, "Rom is trying to execute unknown opcode 0x00D1 at address 0x2F0.\n"},
        {0x8128, "Rom is trying to execute unknown opcode 0x8128 at address 0x2F0.\n"},
        {0x812F, "Rom is trying to execute unknown opcode 0x812F at address 0x2F0.\n"},
        {0xF0FF, "Rom is trying to execute unknown opcode 0xF0FF at address 0x2F0.\n"},
    };
    for (const UnknownCase& c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        machine.pc = 0x2F0;
        // V1 is the X operand of 0x8128 and 0x812F, so a changed value would show that an unknown
        // opcode had still done arithmetic.
        machine.V[1] = 0x33;
        place({c.opcode}, 0x2F0);
        step();
        expectOneMessage(c.text);
        EXPECT_TRUE(machine.halted);
        EXPECT_EQ(machine.V[1], 0x33);
        EXPECT_EQ(machine.lastOpcode, c.opcode);
        EXPECT_EQ(machine.pc, 0x2F2u);
    }
}

TEST_F(FaultTest, EndOfProgramIsACriticalMessage) {
    place({0x00FD});
    step();
    expectOneMessage("The game has requested to terminate the system.", MessageKind::exit);
    EXPECT_TRUE(machine.halted);
}

TEST_F(FaultTest, FetchPastTheEndOfMemoryExecutesNothing) {
    struct FetchCase {
        std::uint32_t pc;
        const char* text;
    };
    // An instruction takes two bytes, so 0xFFF already fails with one left. 0x10FE is the farthest
    // a BNNN jump reaches: 0xFFF + 0xFF.
    const FetchCase cases[] = {
        {0xFFF, "Rom is trying to execute outside of memory at address 0xFFF.\n"},
        {0x1000, "Rom is trying to execute outside of memory at address 0x1000.\n"},
        {0x10FE, "Rom is trying to execute outside of memory at address 0x10FE.\n"},
    };
    for (const FetchCase& c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        machine.pc = c.pc;
        // Markers: both must come through the step unchanged, since a refused fetch records no
        // opcode.
        machine.opcode = 0x1234;
        machine.lastOpcode = 0x1234;
        machine.memory[0xFFF] = 0x60; // the first byte of a 6XNN that must not run
        step();
        expectOneMessage(c.text);
        EXPECT_EQ(machine.pc, c.pc);
        EXPECT_EQ(machine.opcode, 0x1234);
        EXPECT_EQ(machine.lastOpcode, 0x1234);
    }
}

TEST_F(FaultTest, TheLastWordOfMemoryStillRuns) {
    machine.pc = 0xFFE;
    place({0x6977}, 0xFFE);
    step();
    EXPECT_EQ(machine.V[9], 0x77);
    // pc may rest at 0x1000 without a message; the fault comes with the next fetch.
    EXPECT_EQ(machine.pc, 0x1000u);
    EXPECT_TRUE(host.messages.empty());
}

} // namespace
