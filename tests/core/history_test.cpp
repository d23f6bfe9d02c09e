// The history of states that step back and rewind take the machine back through: every state
// comes back exactly, the oldest go when the bytes, the states or the span run out, and a new
// state recorded after some were taken back follows the one it was taken back to.
#include "core/history.h"
#include "tests/core/core_test.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

class HistoryTest : public CoreTest {
  protected:
    // Counts in V0, writes its digits through I (which runTurn moves through all of memory),
    // draws the digit of V1 at a moving place and draws a random number:
    // memory, registers, the display and the generator change each turn.
    void placeWanderingRom() {
        place({
            0x7001, // 200: V0 += 1
            0xF033, // 202: BCD of V0 at I
            0xF129, // 204: I2 = the digit of V1 (kept in I until 20C)
            0xD235, // 206: draw it at (V2, V3)
            0x7201, // 208: V2 += 1
            0xC4FF, // 20A: V4 = random
            0x7101, // 20C: V1 += 1
            0x6500, // 20E: V5 = 0
            0x1200, // 210: again
        });
    }

    // One turn of the rom, with I placed `turn` steps of 97 bytes further into memory.
    void runTurn(int turn) {
        const std::uint32_t at = 0x300 + static_cast<std::uint32_t>(turn) * 97;
        step(7);
        machine.I = at & machine.addressMask();
        step(2);
    }

    std::vector<MachineState> recordTurns(StateHistory& history, int turns) {
        std::vector<MachineState> seen;
        for (int turn = 0; turn < turns; ++turn) {
            runTurn(turn);
            seen.push_back(machine.state());
            history.record(machine.state(), turn);
        }
        return seen;
    }
};

TEST_F(HistoryTest, ManyStatesComeBackExactlyNewestFirst) {
    struct Case {
        const char* name;
        Profile profile;
    };
    for (const Case& c :
         {Case{"CHIP-8, 4 KiB", Profile::modernChip8}, Case{"XO-CHIP, 64 KiB", Profile::xoChip}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        machine.setProfile(c.profile);
        machine.romEnd = machine.memoryLimit;
        placeWanderingRom();
        StateHistory history{{}};
        const std::vector<MachineState> seen = recordTurns(history, 600);
        ASSERT_EQ(history.size(), seen.size());
        if (c.profile == Profile::xoChip) {
            ASSERT_GT(seen.back().I, 0x8000u) << "the turns reach the top half of memory";
        }
        for (std::size_t k = seen.size(); k-- > 0;) {
            EXPECT_EQ(history.newestTime(), static_cast<std::int64_t>(k));
            ASSERT_TRUE(history.takeBack(machine.state()));
            ASSERT_TRUE(machine.state() == seen[k]) << "state " << k;
        }
        const MachineState first = machine.state();
        EXPECT_FALSE(history.takeBack(machine.state()));
        EXPECT_TRUE(machine.state() == first);
        EXPECT_EQ(history.bytes(), 0u);
    }
}

TEST_F(HistoryTest, AStateOfAnotherMemorySizeComesBackWithAllOfItsMemory) {
    StateHistory history{{}};
    machine.setProfile(Profile::xoChip);
    machine.memory[0xF123] = 0x5A;
    const MachineState large = machine.state();
    history.record(large);
    machine.setProfile(Profile::modernChip8);
    machine.memory[0xF123] = 0;
    machine.memory[0x123] = 0xA5;
    const MachineState small = machine.state();
    history.record(small);
    machine.setProfile(Profile::xoChip);
    machine.memory[0xF123] = 0x77;
    history.record(machine.state());
    const MachineState last = machine.state();
    for (const MachineState* wanted : {&last, &small, &large}) {
        ASSERT_TRUE(history.takeBack(machine.state()));
        EXPECT_TRUE(machine.state() == *wanted);
    }
}

TEST_F(HistoryTest, TheOldestGoWhenTheBytesTheStatesOrTheSpanRunOut) {
    struct Case {
        const char* name;
        StateHistory::Limits limits;
        std::size_t kept; // states left of 300, 0: the bytes decide
    };
    constexpr std::size_t byteCap = sizeof(MachineState) + 4000;
    const Case cases[] = {
        {"bytes", {.bytes = byteCap}, 0},
        {"states", {.states = 50}, 50},
        {"span", {.span = 99}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        placeWanderingRom();
        StateHistory history{c.limits};
        std::vector<MachineState> seen;
        for (int turn = 0; turn < 300; ++turn) {
            runTurn(turn);
            seen.push_back(machine.state());
            history.record(machine.state(), turn);
            ASSERT_LE(history.bytes(), c.limits.bytes) << "after turn " << turn;
        }
        const std::size_t kept = c.kept != 0 ? c.kept : history.size();
        ASSERT_EQ(history.size(), kept);
        ASSERT_GT(kept, 10u);
        ASSERT_LT(kept, seen.size());
        // The newest are the ones kept, each exactly, and nothing older comes back.
        for (std::size_t k = seen.size(); k-- > seen.size() - kept;) {
            ASSERT_TRUE(history.takeBack(machine.state()));
            ASSERT_TRUE(machine.state() == seen[k]) << "state " << k;
        }
        EXPECT_FALSE(history.takeBack(machine.state()));
    }
}

TEST_F(HistoryTest, AStateRecordedAfterTakingBackFollowsTheOneTakenBackTo) {
    placeWanderingRom();
    StateHistory history{{}};
    const std::vector<MachineState> seen = recordTurns(history, 40);
    for (int back = 0; back < 15; ++back) {
        ASSERT_TRUE(history.takeBack(machine.state()));
    }
    ASSERT_TRUE(machine.state() == seen[25]);
    // Play goes on from state 25 another way: the states after it that were taken back are gone.
    machine.V[7] = 0x42;
    const MachineState branch = machine.state();
    history.record(branch, 100);
    ASSERT_EQ(history.size(), 26u);
    ASSERT_TRUE(history.takeBack(machine.state()));
    EXPECT_TRUE(machine.state() == branch);
    for (std::size_t k = 25; k-- > 0;) {
        ASSERT_TRUE(history.takeBack(machine.state()));
        ASSERT_TRUE(machine.state() == seen[k]) << "state " << k;
    }
}

} // namespace
