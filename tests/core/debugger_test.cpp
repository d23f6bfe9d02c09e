// The debugger's steps (in, over a call, out of a call), its breakpoints, its budgets and its
// way back through the history.
#include "core/debugger.h"
#include "core/emulation_pass.h"
#include "tests/core/core_test.h"

#include <vector>

namespace {

class DebuggerTest : public CoreTest {
  protected:
    Debugger debugger{[](Machine& m) { runEmulationPass(m); }};
    static constexpr std::uint64_t plenty = 100'000;

    // 0x200 call 0x208; 0x202 ld v0, 1; 0x204 jp 0x204; 0x208 ld v1, 5; 0x20A call 0x210;
    // 0x20C ret; 0x210 ld v2, 6; 0x212 ret.
    void placeCalls() {
        place({0x2208, 0x6001, 0x1204, 0x0000, 0x6105, 0x2210, 0x00EE, 0x0000, 0x6206, 0x00EE});
    }
};

TEST_F(DebuggerTest, AStepInRunsOneInstructionAndAStepOverRunsACallAsAWhole) {
    struct Case {
        const char* name;
        void (*start)(Debugger&, const Machine&);
        std::uint32_t pc;
        std::int32_t sp;
        std::size_t instructions;
    };
    const Case cases[] = {
        {"step in enters the call", [](Debugger& d, const Machine&) { d.startStepIn(); }, 0x208, 1,
         1},
        {"step over runs the call and the nested one",
         [](Debugger& d, const Machine& m) { d.startStepOver(m); }, 0x202, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        debugger.forgetHistory();
        placeCalls();
        c.start(debugger, machine);
        EXPECT_EQ(debugger.advance(machine, plenty), DebugStop::done);
        EXPECT_EQ(machine.pc, c.pc);
        EXPECT_EQ(machine.sp, c.sp);
        EXPECT_EQ(debugger.historySize(), c.instructions);
    }
    // Over anything but a call, a step over is a step in.
    debugger.startStepOver(machine);
    EXPECT_EQ(debugger.advance(machine, plenty), DebugStop::done);
    EXPECT_EQ(machine.pc, 0x204u);
    expectRegisters({{0, 1}, {1, 5}, {2, 6}});
}

TEST_F(DebuggerTest, AStepOutRunsUntilTheCurrentCallReturns) {
    placeCalls();
    // Nothing to return from at the top: nothing runs.
    debugger.startStepOut(machine);
    EXPECT_EQ(debugger.advance(machine, plenty), DebugStop::noCall);
    EXPECT_EQ(machine.pc, 0x200u);
    EXPECT_EQ(debugger.historySize(), 0u);
    // Two calls deep, then out of the inner one, then out of the outer one.
    for (int k = 0; k < 3; ++k) {
        debugger.startStepIn();
        debugger.advance(machine, plenty);
    }
    ASSERT_EQ(machine.pc, 0x210u);
    ASSERT_EQ(machine.sp, 2);
    debugger.startStepOut(machine);
    EXPECT_EQ(debugger.advance(machine, plenty), DebugStop::done);
    EXPECT_EQ(machine.pc, 0x20Cu);
    EXPECT_EQ(machine.sp, 1);
    debugger.startStepOut(machine);
    EXPECT_EQ(debugger.advance(machine, plenty), DebugStop::done);
    EXPECT_EQ(machine.pc, 0x202u);
    EXPECT_EQ(machine.sp, 0);
}

TEST_F(DebuggerTest, BreakpointsStopRunsAndStepsOverAfterAtLeastOneInstruction) {
    // 0x200 add v0, 1; 0x202 call 0x208; 0x204 jp 0x200; 0x208 add v1, 1; 0x20A ret
    place({0x7001, 0x2208, 0x1200, 0x0000, 0x7101, 0x00EE});
    EXPECT_FALSE(debugger.anyBreakpoint());
    debugger.toggleBreakpoint(0x200);
    EXPECT_TRUE(debugger.breakpointAt(0x200));
    EXPECT_TRUE(debugger.anyBreakpoint());
    // Started on a breakpoint, a run leaves it and comes round to it again.
    debugger.startRun();
    EXPECT_EQ(debugger.advance(machine, plenty), DebugStop::breakpoint);
    EXPECT_EQ(machine.pc, 0x200u);
    expectRegisters({{0, 1}, {1, 1}});
    // A breakpoint inside a call stops a step over there.
    debugger.toggleBreakpoint(0x208);
    debugger.startStepIn();
    debugger.advance(machine, plenty);
    debugger.startStepOver(machine);
    EXPECT_EQ(debugger.advance(machine, plenty), DebugStop::breakpoint);
    EXPECT_EQ(machine.pc, 0x208u);
    EXPECT_EQ(machine.sp, 1);
    // Toggled off, it no longer stops anything.
    debugger.toggleBreakpoint(0x208);
    debugger.toggleBreakpoint(0x200);
    EXPECT_FALSE(debugger.breakpointAt(0x208));
    EXPECT_FALSE(debugger.anyBreakpoint());
    debugger.startRun();
    EXPECT_EQ(debugger.advance(machine, 1000), DebugStop::unfinished);
    EXPECT_EQ(debugger.historySize(), 1007u);
    // The run goes on where the budget left it, and a goal reached leaves nothing to run.
    debugger.toggleBreakpoint(0x204);
    EXPECT_EQ(debugger.advance(machine, plenty), DebugStop::breakpoint);
    EXPECT_EQ(machine.pc, 0x204u);
    const MachineState stopped = machine.state();
    EXPECT_EQ(debugger.advance(machine, plenty), DebugStop::done);
    EXPECT_TRUE(machine.state() == stopped);
}

TEST_F(DebuggerTest, AHaltStopsEveryGoal) {
    place({0x7001, 0x00EE}); // a return with an empty stack halts
    debugger.startRun();
    EXPECT_EQ(debugger.advance(machine, plenty), DebugStop::halted);
    EXPECT_TRUE(machine.halted);
    EXPECT_EQ(debugger.historySize(), 2u);
    debugger.startStepIn();
    EXPECT_EQ(debugger.advance(machine, plenty), DebugStop::halted);
    EXPECT_EQ(debugger.historySize(), 2u) << "a halted machine runs nothing more";
}

// Every state on the way is given back exactly, the display, the timers, the random generator
// and the stack included, back to the first instruction and no further.
TEST_F(DebuggerTest, StepsBackRestoreEveryEarlierStateExactly) {
    // A loop that draws a random sprite at moving places, calls, sets timers and switches mode.
    place({0x00FF, 0xC0FF, 0xA300, 0xD015, 0x7103, 0xF115, 0x2214, 0x1202, 0x0000, 0x0000, 0x7201,
           0x00EE});
    machine.seedRandom(7);
    std::vector<MachineState> seen;
    for (int k = 0; k < 300; ++k) {
        seen.push_back(machine.state());
        debugger.startStepIn();
        ASSERT_EQ(debugger.advance(machine, 1), DebugStop::done);
    }
    for (int k = 299; k >= 0; --k) {
        ASSERT_TRUE(debugger.stepBack(machine));
        ASSERT_TRUE(machine.state() == seen[static_cast<std::size_t>(k)]) << "back to " << k;
    }
    const MachineState first = machine.state();
    EXPECT_FALSE(debugger.stepBack(machine));
    EXPECT_TRUE(machine.state() == first);
}

// A step back over a mode switch gives the host the mode taken back to, so the display is
// fitted to it before it is shown again.
TEST_F(DebuggerTest, AStepBackOverAModeSwitchFitsTheDisplayToTheModeTakenBackTo) {
    struct ModeHost : NoneHost {
        void updateDisplayGeometry(const Machine& m) override { fitted.push_back(m.hiRes); }
        std::vector<bool> fitted;
    } modes;
    machine.host = &modes;
    // 00FF high resolution; 00FE low resolution.
    place({0x00FF, 0x00FE});
    for (int k = 0; k < 2; ++k) {
        debugger.startStepIn();
        ASSERT_EQ(debugger.advance(machine, 1), DebugStop::done);
    }
    ASSERT_EQ(modes.fitted, std::vector<bool>({true, false}));
    machine.displayChanged = false;
    ASSERT_TRUE(debugger.stepBack(machine));
    EXPECT_TRUE(machine.hiRes);
    EXPECT_EQ(modes.fitted, std::vector<bool>({true, false, true}));
    EXPECT_TRUE(machine.displayChanged) << "the display taken back is to be shown";
    ASSERT_TRUE(debugger.stepBack(machine));
    EXPECT_FALSE(machine.hiRes);
    EXPECT_EQ(modes.fitted, std::vector<bool>({true, false, true, false}));
}

TEST_F(DebuggerTest, TheHistoryKeepsTheLastTenThousandInstructions) {
    place({0x7001, 0x1200});
    debugger.startRun();
    EXPECT_EQ(debugger.advance(machine, 10'050), DebugStop::unfinished);
    EXPECT_EQ(debugger.historySize(), Debugger::historyCapacity);
    int back = 0;
    while (debugger.stepBack(machine)) {
        ++back;
    }
    EXPECT_EQ(back, 10'000);
    EXPECT_EQ(machine.V[0], 25) << "the 25 additions of the first 50 instructions stay";
}

} // namespace
