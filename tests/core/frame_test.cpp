// The real-time frame over the none host: N instructions, one tick of both timers, at most one
// present, the key refresh once, the tone switched on and off, and the frames that end early.
#include "core/frame.h"
#include "tests/core/core_test.h"

#include <cstring>

namespace {

class FrameTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        machine.timing = Timing::realTime;
    }
};

TEST_F(FrameTest, RunsNInstructionsThenTicksOnceAndPresentsOnce) {
    // 6005 F015: the delay timer = 5; three sprites drawn; 120A loops on itself.
    place({0x6005, 0xF015, 0xD001, 0xD001, 0xD001, 0x120A});
    EXPECT_EQ(runFrame(machine, 5), 5);
    EXPECT_EQ(machine.pc, 0x20Au);
    EXPECT_EQ(machine.delayTimer, 4);
    EXPECT_EQ(host.renderedFrames, 1);
    EXPECT_EQ(host.keyRefreshes, 1u);

    // The next frame only loops: the timers tick, nothing changed on the display.
    EXPECT_EQ(runFrame(machine, 100), 100);
    EXPECT_EQ(machine.delayTimer, 3);
    EXPECT_EQ(host.renderedFrames, 1);
    EXPECT_EQ(host.keyRefreshes, 2u);
}

TEST_F(FrameTest, EveryDisplayChangeIsPresentedAtTheFramesEndOnly) {
    // 00E0 clears, 00C1 scrolls down, 00FB and 00FC scroll sideways, D001 draws.
    place({0x00E0, 0x00C1, 0x00FB, 0x00FC, 0xD001, 0x120A});
    for (int instructions = 1; instructions <= 5; ++instructions) {
        SCOPED_TRACE(instructions);
        SetUp();
        place({0x00E0, 0x00C1, 0x00FB, 0x00FC, 0xD001, 0x120A});
        // Only the last instruction of the frame changes the display: the ones before it are
        // skipped over by a jump into the list.
        place({static_cast<std::uint16_t>(0x1000 | (0x200 + 2 * (instructions - 1)))}, 0x300);
        machine.pc = 0x300;
        runFrame(machine, 2);
        EXPECT_EQ(host.renderedFrames, 1);
        EXPECT_FALSE(machine.displayChanged);
    }
}

TEST_F(FrameTest, ClassicTimingStillPresentsEveryDraw) {
    machine.timing = Timing::classic;
    place({0xD001, 0xD001, 0x1204});
    runFrame(machine, 2);
    EXPECT_EQ(host.renderedFrames, 3) << "two draws at once, then the frame's present";
}

TEST_F(FrameTest, ADisplayWaitEndsTheFrameAndTheNextGoesOn) {
    machine.setProfile(Profile::originalChip8);
    place({0x7001, 0xD001, 0x7001, 0xD001, 0x7001, 0x120A});
    EXPECT_EQ(runFrame(machine, 10), 2);
    EXPECT_EQ(machine.V[0], 1);
    EXPECT_EQ(host.renderedFrames, 1);
    EXPECT_EQ(runFrame(machine, 10), 2);
    EXPECT_EQ(machine.V[0], 2);
    EXPECT_EQ(machine.pc, 0x208u);
    EXPECT_EQ(runFrame(machine, 10), 10);
    EXPECT_EQ(machine.V[0], 3);
    EXPECT_EQ(host.renderedFrames, 2);
}

TEST_F(FrameTest, TheToneSoundsForAsManyFramesAsTheSoundTimerSays) {
    // 6003 F018: the sound timer = 3; 1204 loops.
    place({0x6003, 0xF018, 0x1204});
    const std::vector<std::vector<bool>> afterFrame = {
        {true}, {true}, {true}, {true, false}, {true, false}};
    for (const std::vector<bool>& tones : afterFrame) {
        runFrame(machine, 3);
        EXPECT_EQ(host.tones, tones);
    }
    EXPECT_EQ(host.beeps, 0u) << "real time has no end-of-sound beep";
}

TEST_F(FrameTest, ASoundTimerOfOneStillSoundsOneFrame) {
    place({0x6001, 0xF018, 0x1204});
    runFrame(machine, 2);
    EXPECT_EQ(host.tones, std::vector<bool>{true});
    EXPECT_EQ(machine.soundTimer, 0);
    runFrame(machine, 2);
    EXPECT_EQ(host.tones, (std::vector<bool>{true, false}));
}

TEST_F(FrameTest, AHaltEndsTheFrameSilencesTheToneAndStopsTheFrames) {
    // 6005 F018 1206: the tone starts; at 206 00FD halts the machine.
    place({0x6005, 0xF018, 0x1206, 0x00FD, 0x7001});
    runFrame(machine, 3);
    EXPECT_EQ(host.tones, std::vector<bool>{true});
    EXPECT_EQ(runFrame(machine, 3), 1);
    EXPECT_TRUE(machine.halted);
    EXPECT_EQ(host.tones, (std::vector<bool>{true, false}));
    EXPECT_EQ(machine.soundTimer, 3) << "the frame that halted still ticked";

    const auto refreshes = host.keyRefreshes;
    EXPECT_EQ(runFrame(machine, 3), 0);
    EXPECT_EQ(host.keyRefreshes, refreshes);
    EXPECT_EQ(machine.soundTimer, 3);
    EXPECT_EQ(host.tones.size(), 2u);
    EXPECT_EQ(machine.V[0], 5);
}

TEST_F(FrameTest, TheKeysAreReadBeforeTheFramesInstructions) {
    struct KeyHost : NoneHost {
        void refreshKeys(Machine& m) override {
            NoneHost::refreshKeys(m);
            m.keys[4] = 1;
        }
    } keyHost;
    machine.host = &keyHost;
    // 6004 E09E: skips the 6A01 when key 4 is held.
    place({0x6004, 0xE09E, 0x6A01, 0x1206});
    runFrame(machine, 3);
    EXPECT_EQ(machine.V[0xA], 0);
    EXPECT_EQ(keyHost.keyRefreshes, 1u);
}

TEST_F(FrameTest, AfterStepEndsTheFrameEarly) {
    place({0x7001, 0x7001, 0x7001, 0x1200});
    int calls = 0;
    EXPECT_EQ(runFrame(machine, 10, [&] { return ++calls < 2; }), 2);
    EXPECT_EQ(machine.V[0], 2);
    EXPECT_EQ(calls, 2);
}

// The stepped frame, with something to do after every instruction, meets a DXYN with the
// display wait as the batched frame does: the frame ends after the drawing, which it presents,
// and the next one goes on from there.
TEST_F(FrameTest, ASteppedFrameEndsAtTheDisplayWaitAsTheBatchedOneDoes) {
    machine.setProfile(Profile::originalChip8);
    place({0x7001, 0xD001, 0x7001, 0x7001, 0xD001, 0x120A});
    int calls = 0;
    const auto afterStep = [&] {
        ++calls;
        return true;
    };
    EXPECT_EQ(runFrame(machine, 10, afterStep), 2);
    EXPECT_EQ(calls, 2) << "afterStep runs after the drawing too";
    EXPECT_EQ(machine.pc, 0x204u);
    EXPECT_EQ(machine.V[0], 1);
    EXPECT_EQ(host.renderedFrames, 1);
    EXPECT_FALSE(machine.displayWait) << "the frame's end clears the wait";
    EXPECT_EQ(runFrame(machine, 10, afterStep), 3);
    EXPECT_EQ(machine.V[0], 3);
    EXPECT_EQ(machine.pc, 0x20Au);
    EXPECT_EQ(host.renderedFrames, 2);

    // The batched frame over the same program reaches the same machine.
    Machine batched{host};
    batched.setProfile(Profile::originalChip8);
    batched.timing = Timing::realTime;
    std::memcpy(batched.memory, machine.memory, sizeof batched.memory);
    batched.romEnd = machine.romEnd;
    batched.seedRandom(machine.randomState);
    EXPECT_EQ(runFrame(batched, 10), 2);
    EXPECT_EQ(runFrame(batched, 10), 3);
    EXPECT_TRUE(batched.state() == machine.state());
}

} // namespace
