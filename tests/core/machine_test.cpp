// The machine as one value behind its host: halting messages, snapshots and the emulation pass.
#include "core/emulation_pass.h"
#include "tests/core/core_test.h"

#include <cstring>

namespace {

using MachineTest = CoreTest;

// The machine halts itself for both halting kinds; the host only shows the text.
TEST_F(MachineTest, HaltingMessagesHaltTheMachineBeforeTheHostSeesThem) {
    struct HaltCase {
        const char* name;
        std::uint16_t opcode;
        MessageKind kind;
    };
    const HaltCase cases[] = {
        {"00FD", 0x00FD, MessageKind::exit},
        {"unknown opcode", 0xF0FF, MessageKind::critical},
        {"return without a call", 0x00EE, MessageKind::critical},
    };
    for (const HaltCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        place({c.opcode, 0x6001});
        EXPECT_TRUE(runEmulationPass(machine));
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].kind, c.kind);
        EXPECT_TRUE(machine.halted);
        EXPECT_FALSE(runEmulationPass(machine)) << "a halted machine runs no pass";
        EXPECT_EQ(machine.V[0], 0);
    }
}

// A copy runs on by itself and leaves the original as it was: a snapshot is one assignment.
TEST_F(MachineTest, ACopyIsASnapshotThatRunsOnItsOwn) {
    place({0x7001, 0xC0FF, 0x1200}); // ADD V0, 1; RND V0, 0xFF; JP 0x200
    machine.seedRandom(7);
    for (int i = 0; i < 30; ++i) {
        runEmulationPass(machine);
    }
    const Machine snapshot = machine;
    std::vector<std::uint8_t> later;
    for (int i = 0; i < 60; ++i) {
        runEmulationPass(machine);
        later.push_back(machine.V[0]);
    }
    EXPECT_NE(std::memcmp(&snapshot, &machine, sizeof machine), 0);

    Machine replay = snapshot;
    for (std::size_t i = 0; i < later.size(); ++i) {
        runEmulationPass(replay);
        EXPECT_EQ(replay.V[0], later[i]) << "pass " << i;
    }
    EXPECT_EQ(replay.randomState, machine.randomState);
    EXPECT_EQ(replay.stepCounter, machine.stepCounter);
    EXPECT_EQ(replay.delayTimer, machine.delayTimer);
}

// A pass is the step, the action after it, the timer tick with its beep, then the key refresh.
TEST_F(MachineTest, APassStepsTicksBeepsAndRefreshesTheKeysInThatOrder) {
    place({0x6001, 0xF018, 0x1204}); // LD V0, 1; LD ST, V0; JP self
    machine.registerDelay = 0;
    std::vector<std::int32_t> soundAfterStep;
    for (int i = 0; i < 3; ++i) {
        runEmulationPass(machine, [&] { soundAfterStep.push_back(machine.soundTimer); });
    }
    // The sound timer is set to 1 by the second step and seen so before that pass's tick.
    EXPECT_EQ(soundAfterStep, (std::vector<std::int32_t>{0, 1, 0}));
    EXPECT_EQ(host.beeps, 1u);
    EXPECT_EQ(host.keyRefreshes, 3u);
}

} // namespace
