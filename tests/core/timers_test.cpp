// The timer divider of the main loop, the timer instructions and FX0A's wait for a key.
#include "tests/core/core_test.h"

namespace {

class TimerTest : public CoreTest {
  protected:
    // Runs the divider `count` times and lists the (1-based) calls that ticked, seen as the
    // delay timer going down.
    std::vector<int> tickingCalls(int count) {
        std::vector<int> ticks;
        for (int call = 1; call <= count; ++call) {
            const std::int32_t before = machine.delayTimer;
            machine.runTimerDivider();
            if (machine.delayTimer != before) {
                ticks.push_back(call);
            }
        }
        return ticks;
    }
};

TEST_F(TimerTest, TicksFallOnceEveryDelayInstructions) {
    struct DividerCase {
        const char* name;
        std::int32_t delay;
        std::uint32_t startCount;
        int calls;
        std::vector<int> ticks;
    };
    const DividerCase cases[] = {
        {"delay 20 from the start", 20, 0, 70, {21, 41, 61}},
        {"delay 1 from the start", 1, 0, 5, {2, 3, 4, 5}},
        {"delay 0 ticks on every instruction", 0, 0, 4, {1, 2, 3, 4}},
        {"delay lowered below the count ticks at once", 5, 12, 12, {1, 6, 11}},
        {"delay raised above the count lengthens the period", 30, 12, 25, {19}},
        {"count equal to the delay ticks at once", 7, 7, 9, {1, 8}},
    };
    for (const DividerCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        machine.registerDelay = c.delay;
        machine.stepCounter = c.startCount;
        machine.delayTimer = 200;
        EXPECT_EQ(tickingCalls(c.calls), c.ticks);
    }
}

TEST_F(TimerTest, TimersStopAtZero) {
    machine.registerDelay = 0;
    machine.delayTimer = 2;
    machine.soundTimer = 1;
    for (int call = 0; call < 5; ++call) {
        machine.runTimerDivider();
    }
    EXPECT_EQ(machine.delayTimer, 0);
    EXPECT_EQ(machine.soundTimer, 0);
}

TEST_F(TimerTest, DelayTimerSetAfterTheFifteenthInstructionCountsDownOnTicks) {
    place({0x6303, 0xF315});
    machine.pc = 0x300;
    place({0x1300}, 0x300); // an idle loop
    std::vector<std::pair<int, std::int32_t>> readings;
    for (int instruction = 1; instruction <= 80; ++instruction) {
        if (instruction == 14) {
            machine.pc = 0x200; // the 14th and 15th instructions set the delay timer to 3
        }
        if (instruction == 16) {
            machine.pc = 0x300;
        }
        step();
        machine.runTimerDivider();
        if (instruction == 20 || instruction == 21 || instruction == 41 || instruction == 61 ||
            instruction == 80) {
            readings.emplace_back(instruction, machine.delayTimer);
        }
    }
    const std::vector<std::pair<int, std::int32_t>> expected = {
        {20, 3}, {21, 2}, {41, 1}, {61, 0}, {80, 0}};
    EXPECT_EQ(readings, expected);
}

TEST_F(TimerTest, OneBeepWhenTheSoundTimerRunsOut) {
    struct BeepCase {
        const char* name;
        std::int32_t soundTimer;
        std::vector<int> beeps; // ticks (1-based) that must beep
    };
    const BeepCase cases[] = {
        {"sound of 6 beeps at the sixth tick", 6, {6}},
        {"sound of 1 beeps at the next tick", 1, {1}},
        {"no sound, no beep", 0, {}},
    };
    for (const BeepCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        machine.registerDelay = 0;
        machine.soundTimer = c.soundTimer;
        std::vector<int> beeps;
        for (int tick = 1; tick <= 10; ++tick) {
            if (machine.runTimerDivider()) {
                beeps.push_back(tick);
            }
        }
        EXPECT_EQ(beeps, c.beeps);
    }
}

TEST_F(TimerTest, TimerInstructionsMoveValuesBetweenRegistersAndTimers) {
    place({0xF115, 0xF218, 0xF307});
    machine.V[1] = 0x80;
    machine.V[2] = 0xFF;
    step(2);
    EXPECT_EQ(machine.delayTimer, 0x80);
    EXPECT_EQ(machine.soundTimer, 0xFF);
    machine.delayTimer = 0x2B;
    step();
    EXPECT_EQ(machine.V[3], 0x2B);
}

TEST_F(TimerTest, WaitForKeyRepeatsWhileTheTimersKeepRunning) {
    machine.registerDelay = 2;
    place({0xF50A, 0x6001});
    machine.delayTimer = 10;
    machine.soundTimer = 4;
    int beeps = 0;
    for (int pass = 0; pass < 30; ++pass) {
        step();
        beeps += machine.runTimerDivider() ? 1 : 0;
        ASSERT_EQ(machine.pc, 0x200u);
    }
    EXPECT_EQ(machine.delayTimer, 0);
    EXPECT_EQ(machine.soundTimer, 0);
    EXPECT_EQ(beeps, 1);

    // The lowest held key ends the wait, held or newly pressed alike.
    machine.keys[0xB] = 1;
    machine.keys[0x7] = 1;
    step();
    EXPECT_EQ(machine.V[5], 7);
    EXPECT_EQ(machine.pc, 0x202u);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(TimerTest, WaitForKeyCompletesAtOnceWhenAKeyIsAlreadyHeld) {
    place({0xFA0A});
    machine.keys[0] = 1;
    machine.V[0xA] = 0x55;
    step();
    EXPECT_EQ(machine.V[0xA], 0);
    EXPECT_EQ(machine.pc, 0x202u);
}

} // namespace

namespace {

// In classic timing a DXYN that waits for the display (the VIP's always, the HP48's in the
// 64 x 32 mode) completes at the next tick: the divider ticks right after it. The same whether
// the passes run one by one or as one batch.
TEST_F(TimerTest, ADisplayWaitInClassicTimingTicksRightAfterTheSprite) {
    for (const ProfileInfo& info : profiles) {
        for (const bool batch : {false, true}) {
            SCOPED_TRACE(std::string(info.name) + (batch ? ", one batch" : ", pass by pass"));
            SetUp();
            machine.setProfile(info.profile);
            machine.registerDelay = 10;
            machine.delayTimer = 10;
            machine.soundTimer = 2;
            // D001 1200: a sprite, then back to it, six times.
            place({0xD001, 0x1200});
            if (batch) {
                // A batch ends after a present, as the main loop's do.
                for (std::uint32_t ran = 0; ran < 6;) {
                    ran += machine.runPasses(6 - ran);
                }
            } else {
                for (int pass = 0; pass < 6; ++pass) {
                    machine.stepInstruction();
                    if (machine.runTimerDivider()) {
                        host.beep();
                    }
                }
            }
            const bool waits = info.quirks.vblank || info.quirks.lowResOnLargeGrid;
            EXPECT_EQ(machine.delayTimer, waits ? 7 : 10);
            EXPECT_EQ(host.beeps, waits ? 1u : 0u) << "the second tick ends the sound";
            EXPECT_FALSE(machine.displayWait);
            EXPECT_EQ(machine.stepCounter, waits ? 2u : 6u);
        }
    }
}

// The HP48 waited in its 64 x 32 mode only.
TEST_F(TimerTest, TheLegacySuperChipWaitsInClassicTimingInTheLowModeOnly) {
    machine.setProfile(Profile::superChip11);
    machine.registerDelay = 10;
    machine.delayTimer = 10;
    machine.hiRes = true;
    place({0xD001, 0x1200});
    for (std::uint32_t ran = 0; ran < 6;) {
        ran += machine.runPasses(6 - ran);
    }
    EXPECT_EQ(machine.delayTimer, 10);
}

} // namespace
