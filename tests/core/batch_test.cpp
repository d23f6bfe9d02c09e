// The batches that the main loop, the headless runner and the frame run: the same machine run
// one pass at a time and in batches of every length ends in the same state, with the same
// beeps and host calls.
#include "core/emulation_pass.h"
#include "core/frame.h"
#include "tests/core/core_test.h"

#include <cstring>

namespace {

// Sets the timers, beeps, calls, skips, stores through I and draws, 32 rounds, then halts at
// 0x230 with an unknown opcode.
constexpr std::uint16_t busyRom[] = {
    0x6003, // 200: V0 = 3
    0xF018, // 202: sound timer = V0
    0xF015, // 204: delay timer = V0
    0x7101, // 206: V1 += 1
    0x2220, // 208: call 220
    0xF207, // 20A: V2 = delay timer
    0x3200, // 20C: skip unless V2 = 0
    0x1206, // 20E: back to 206
    0x7301, // 210: V3 += 1
    0x3320, // 212: skip the restart on the 32nd round
    0x1200, // 214: restart the sound and the delay
    0x1230, // 216: to the end
    0x0000, 0x0000, 0x0000, 0x0000,
    0xA300, // 220: I = 0x300
    0xF133, // 222: BCD of V1
    0xD015, // 224: draw 5 rows at (V0, V1)
    0x00EE, // 226: return
    0x0000, 0x0000, 0x0000, 0x0000,
    0x8008, // 230: unknown: halts
};

class BatchTest : public CoreTest {
  protected:
    void load(Machine& m) {
        std::uint32_t address = Machine::romStart;
        for (const std::uint16_t opcode : busyRom) {
            m.memory[address++] = static_cast<std::uint8_t>(opcode >> 8);
            m.memory[address++] = static_cast<std::uint8_t>(opcode);
        }
        m.registerDelay = 7;
    }

    static void expectSameMachine(const Machine& a, const Machine& b) {
        EXPECT_EQ(std::memcmp(a.memory, b.memory, sizeof a.memory), 0);
        EXPECT_EQ(std::memcmp(a.V, b.V, sizeof a.V), 0);
        EXPECT_EQ(std::memcmp(a.display, b.display, sizeof a.display), 0);
        EXPECT_EQ(a.pc, b.pc);
        EXPECT_EQ(a.I, b.I);
        EXPECT_EQ(a.sp, b.sp);
        EXPECT_EQ(a.delayTimer, b.delayTimer);
        EXPECT_EQ(a.soundTimer, b.soundTimer);
        EXPECT_EQ(a.opcode, b.opcode);
        EXPECT_EQ(a.lastOpcode, b.lastOpcode);
        EXPECT_EQ(a.lastOpcodeAddress, b.lastOpcodeAddress);
        EXPECT_EQ(a.stepCounter, b.stepCounter);
        EXPECT_EQ(a.halted, b.halted);
    }
};

TEST_F(BatchTest, BatchesOfEveryLengthRunAsThePassesOneByOne) {
    NoneHost singleHost;
    Machine single{singleHost};
    single.romEnd = single.memoryLimit;
    load(single);
    std::uint32_t passes = 0;
    while (runEmulationPass(single)) {
        ++passes;
    }
    ASSERT_TRUE(single.halted);
    ASSERT_GT(singleHost.beeps, 2u);
    ASSERT_GT(passes, 900u);

    for (const std::uint32_t length : {1u, 2u, 7u, 8u, 13u, 1000u, 100000u}) {
        SCOPED_TRACE(length);
        SetUp();
        load(machine);
        std::uint32_t batched = 0;
        while (const std::uint32_t ran = runEmulationPasses(machine, length)) {
            batched += ran;
        }
        EXPECT_EQ(batched, passes);
        expectSameMachine(machine, single);
        EXPECT_EQ(host.beeps, singleHost.beeps);
        EXPECT_EQ(host.renderedFrames, singleHost.renderedFrames);
        EXPECT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages.back().text, singleHost.messages.back().text);
    }
}

TEST_F(BatchTest, AFrameRunsAsItsInstructionsOneByOne) {
    machine.timing = Timing::realTime;
    load(machine);
    Machine single = machine;
    NoneHost singleHost;
    single.host = &singleHost;
    for (int frame = 0; frame < 400 && !machine.halted; ++frame) {
        const int batched = runFrame(machine, 9);
        const int stepped = runFrame(single, 9, [] { return true; });
        ASSERT_EQ(batched, stepped) << "frame " << frame;
    }
    EXPECT_TRUE(machine.halted);
    expectSameMachine(machine, single);
    EXPECT_EQ(host.tones, singleHost.tones);
    EXPECT_EQ(host.renderedFrames, singleHost.renderedFrames);
}

// A present in classic timing waits for the screen, so a batch ends right after the instruction
// that presented: the main loop then hears the window before it runs on.
TEST_F(BatchTest, AClassicBatchEndsAfterTheInstructionThatPresented) {
    constexpr std::uint8_t rom[] = {
        0xA2, 0x0A, // 200: I = the sprite
        0xD0, 0x11, // 202: draw one row: presents
        0x70, 0x01, // 204: V0 += 1
        0x12, 0x04, // 206: back to 204, drawing no more
        0x00, 0x00, //
        0x80,       // 20A: the sprite
    };
    std::memcpy(machine.memory + Machine::romStart, rom, sizeof rom);
    EXPECT_EQ(runEmulationPasses(machine, 1000), 2u);
    EXPECT_EQ(host.renderedFrames, 1);
    EXPECT_EQ(machine.pc, 0x204u);
    EXPECT_EQ(runEmulationPasses(machine, 1000), 1000u) << "nothing presents in the loop";
    EXPECT_EQ(host.renderedFrames, 1);
}

TEST_F(BatchTest, ABatchStartingPastMemoryHaltsWithoutRecordingAnInstruction) {
    machine.pc = 0xFFF;
    machine.lastOpcode = 0x1234;
    machine.lastOpcodeAddress = 0x456;
    EXPECT_EQ(machine.runPasses(50), 1u);
    EXPECT_TRUE(machine.halted);
    EXPECT_EQ(machine.lastOpcode, 0x1234);
    EXPECT_EQ(machine.lastOpcodeAddress, 0x456u);
    EXPECT_EQ(machine.stepCounter, 1u) << "the divider counted the pass";
}

} // namespace
