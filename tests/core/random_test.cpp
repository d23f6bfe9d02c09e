// The generator behind CXNN and its seeding by the reset.
#include "core/rom.h"
#include "tests/core/core_test.h"

#include <ctime>

namespace {

class RandomTest : public CoreTest {};

TEST_F(RandomTest, SequenceFollowsTheLinearCongruentialRecurrence) {
    // The well-known first values of this recurrence from the seeds 1 and 0.
    machine.seedRandom(1);
    const std::vector<std::uint32_t> fromOne = {41, 18467, 6334, 26500, 19169};
    std::vector<std::uint32_t> drawn;
    for (std::size_t k = 0; k < fromOne.size(); ++k) {
        drawn.push_back(machine.nextRandom());
    }
    EXPECT_EQ(drawn, fromOne);

    machine.seedRandom(0);
    EXPECT_EQ(machine.nextRandom(), 38u);
    EXPECT_EQ(machine.randomState, 2531011u);
}

TEST_F(RandomTest, RandomInstructionMasksTheDrawnValue) {
    struct MaskCase {
        std::uint16_t opcode;
        int expected; // with the generator seeded 1, whose first value is 41 = 0x29
    };
    const MaskCase cases[] = {{0xC3FF, 0x29}, {0xC300, 0x00}, {0xC30F, 0x09}, {0xC3F0, 0x20}};
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.opcode);
        SetUp();
        machine.seedRandom(1);
        machine.V[3] = 0xAA;
        place({c.opcode});
        step();
        EXPECT_EQ(machine.V[3], c.expected);
    }

    // NN = 0xFF keeps the low byte of the 15-bit value: 18467 = 0x4823.
    SetUp();
    machine.seedRandom(1);
    place({0xC3FF, 0xC4FF});
    step(2);
    EXPECT_EQ(machine.V[4], 0x23);
}

// The caller's seed: the same number gives the same numbers, as a repeated run needs.
TEST_F(RandomTest, ResetSeedsWithTheCallersNumber) {
    std::vector<std::uint8_t> runs[2];
    for (std::vector<std::uint8_t>& run : runs) {
        machine.resetMachine(12345);
        place({0xC0FF, 0xC1FF, 0xC2FF});
        step(3);
        run.assign(machine.V, machine.V + 3);
    }
    EXPECT_EQ(runs[0], runs[1]);
    machine.seedRandom(12345);
    EXPECT_EQ(runs[0][0], static_cast<std::uint8_t>(machine.nextRandom()));
    machine.resetMachine(12346);
    EXPECT_EQ(machine.randomState, 12346u);
}

TEST_F(RandomTest, ResetSeedsWithTheCurrentSecond) {
    std::time_t before;
    std::time_t after;
    std::vector<std::uint8_t> first;
    std::vector<std::uint8_t> second;
    // Retried in the rare case that the second changes between the two resets.
    do {
        before = std::time(nullptr);
        machine.resetMachine(Machine::clockSeed());
        place({0xC0FF, 0xC1FF, 0xC2FF, 0xC3FF});
        step(4);
        first.assign(machine.V, machine.V + 4);
        machine.resetMachine(Machine::clockSeed());
        place({0xC0FF, 0xC1FF, 0xC2FF, 0xC3FF});
        step(4);
        second.assign(machine.V, machine.V + 4);
        after = std::time(nullptr);
    } while (before != after);
    EXPECT_EQ(first, second);
    machine.seedRandom(static_cast<std::uint32_t>(before));
    std::vector<std::uint8_t> expected;
    for (int k = 0; k < 4; ++k) {
        expected.push_back(static_cast<std::uint8_t>(machine.nextRandom()));
    }
    EXPECT_EQ(first, expected);
}

} // namespace
