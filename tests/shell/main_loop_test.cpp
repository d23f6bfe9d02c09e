#include "shell/app/main_loop.h"
#include "shell/app/program.h"
#include "shell/menu/menu.h"
#include "tests/shell/shell_fixture.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {

// A rom that jumps to itself: every pass executes one instruction and changes nothing else.
const std::vector<std::uint8_t> idleRom = {0x12, 0x00};
// V0 counts up forever: ADD V0, 1; JP 0x200.
const std::vector<std::uint8_t> countingRom = {0x70, 0x01, 0x12, 0x00};

class MainLoopTest : public ShellTest {
  protected:
    void startIdleRom() {
        startRom(program, writeRom(idleRom).c_str());
        ASSERT_TRUE(emulating());
        program.machine.delayTimer = 255; // every tick shows as one less
    }
    int ticks() const { return 255 - program.machine.delayTimer; }
};

struct DividerCase {
    std::int32_t delay;
    int passes;
    int ticks;
};

void PrintTo(const DividerCase& c, std::ostream* out) {
    *out << "delay " << c.delay << ", " << c.passes << " passes";
}

class DividerTest : public MainLoopTest, public testing::WithParamInterface<DividerCase> {};

// From the program's start, a delay D ticks on instruction D + 1 and then on every D-th; a
// delay of 0 ticks on every instruction.
TEST_P(DividerTest, TicksFollowTheRegisterDelay) {
    const DividerCase& c = GetParam();
    program.settings.registerDelay = c.delay;
    startIdleRom();
    runPasses(c.passes);
    EXPECT_EQ(ticks(), c.ticks);
}

INSTANTIATE_TEST_SUITE_P(Delays, DividerTest,
                         testing::Values(DividerCase{20, 20, 0}, DividerCase{20, 21, 1},
                                         DividerCase{20, 40, 1}, DividerCase{20, 41, 2},
                                         DividerCase{1, 1, 0}, DividerCase{1, 2, 1},
                                         DividerCase{1, 10, 9}, DividerCase{40, 81, 2},
                                         DividerCase{100, 101, 1}, DividerCase{0, 1, 1},
                                         DividerCase{0, 7, 7}));

// The delay timer set to 3 by the 15th instruction reads 2 after instruction 21, 1 after 41 and
// 0 after 61, and then stays 0.
TEST_F(MainLoopTest, DelayTimerCountsDownOnTheTicks) {
    std::vector<std::uint8_t> rom;
    for (int i = 0; i < 13; ++i) {
        rom.insert(rom.end(), {0x60, 0x00}); // LD V0, 0
    }
    rom.insert(rom.end(), {0x61, 0x03, 0xF1, 0x15, 0x12, 0x1E}); // LD V1, 3; LD DT, V1; JP self
    startRom(program, writeRom(rom).c_str());
    const struct {
        int afterInstruction;
        int delayTimer;
    } expected[] = {{15, 3}, {20, 3}, {21, 2}, {40, 2}, {41, 1}, {60, 1}, {61, 0}, {200, 0}};
    int executed = 0;
    for (const auto& step : expected) {
        runPasses(step.afterInstruction - executed);
        executed = step.afterInstruction;
        EXPECT_EQ(program.machine.delayTimer, step.delayTimer) << "after instruction " << executed;
    }
}

// Lowered below the count already reached, the delay ticks at the next instruction, and then
// every new delay.
TEST_F(MainLoopTest, LoweredDelayTicksAtOnce) {
    startIdleRom();
    runPasses(12);
    program.machine.registerDelay = 5; // as the Options dialog hands it over
    runPasses(1);
    EXPECT_EQ(ticks(), 1);
    runPasses(4);
    EXPECT_EQ(ticks(), 1);
    runPasses(1);
    EXPECT_EQ(ticks(), 2);
}

// A new rom does not restart the count: its first tick comes when the count reaches the delay.
TEST_F(MainLoopTest, NewRomKeepsTheCount) {
    startIdleRom();
    runPasses(10);
    program.machine.resetMachine(1);
    startIdleRom();
    runPasses(10);
    EXPECT_EQ(ticks(), 0);
    runPasses(1);
    EXPECT_EQ(ticks(), 1);
}

// The escape action brings the menu up on the next pass with the machine untouched; "Resume
// emulation" then continues the same rom at the same instruction, with the highlighted entry as
// it was when the rom was started.
TEST_F(MainLoopTest, EscapeAndResumeKeepTheMachine) {
    startRom(program, writeRom(countingRom).c_str());
    runPasses(301);
    program.machine.delayTimer = 9;
    pressKey(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(runPassesUntil([this] { return !emulating(); }));
    const Machine kept = program.machine;
    const std::uint32_t keptCount = program.machine.stepCounter;
    runPasses(50); // menu passes with nothing pressed
    EXPECT_FALSE(emulating());
    EXPECT_EQ(std::memcmp(&kept, &program.machine, sizeof program.machine), 0);
    EXPECT_EQ(program.menuSelection, 0);

    program.menuSelection = 2; // "Resume emulation"
    pressKey(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(runPassesUntil([this] { return emulating(); }));
    EXPECT_EQ(std::memcmp(&kept, &program.machine, sizeof program.machine), 0);
    EXPECT_EQ(program.machine.stepCounter, keptCount);
    runPasses(1);
    EXPECT_EQ(program.machine.lastOpcode,
              program.machine.memory[kept.pc] << 8 | program.machine.memory[kept.pc + 1]);
    EXPECT_EQ(program.menuSelection, 2);

    pressKey(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(runPassesUntil([this] { return !emulating(); }));
    EXPECT_EQ(program.menuSelection, 2);
    EXPECT_FALSE(program.flags.stopRequested); // the menu goes on; the escape did not also quit it
}

// The window closed during emulation ends the loop in the pass that takes the close.
TEST_F(MainLoopTest, ClosedWindowEndsTheLoop) {
    startRom(program, writeRom(countingRom).c_str());
    runPasses(100);
    closeWindow();
    // The pass that takes the close still runs its instruction before it leaves.
    std::uint32_t pcBeforeLastPass = program.machine.pc;
    ASSERT_TRUE(runPassesUntil([&] {
        if (program.flags.stopRequested) {
            return true;
        }
        pcBeforeLastPass = program.machine.pc;
        return false;
    }));
    EXPECT_NE(program.machine.pc, pcBeforeLastPass);
    EXPECT_TRUE(program.flags.exitRequested);
    EXPECT_FALSE(emulating());
    EXPECT_TRUE(program.romLoaded);
}

// The same in the menu. Every menu pass presents a frame, so the window system is looked at
// on the first pass once the pump interval has gone by, not after hundreds of passes.
TEST_F(MainLoopTest, ClosedWindowEndsTheMenu) {
    runPasses(1);
    closeWindow();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    runPasses(1);
    EXPECT_TRUE(program.flags.stopRequested);
    EXPECT_TRUE(program.flags.exitRequested);
}

} // namespace
