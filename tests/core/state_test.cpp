// The machine's state as a value: its comparison, its byte format and the refusals of a reader.
#include "core/machine_state.h"
#include "tests/core/core_test.h"

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

static_assert(std::is_trivially_copyable_v<MachineState>);

using StateTest = CoreTest;

// A machine that has run a little of everything: calls, sprites, the random generator, the
// timers and the extended mode, so that most fields are away from their start values.
void runAWhile(Machine& machine) {
    Quirks quirks = quirksOf(Profile::superChip11);
    quirks.spriteEdges = SpriteEdges::wrap;
    machine.setProfile(Profile::superChip11, quirks);
    machine.timing = Timing::realTime;
    machine.keys[5] = 1;
    machine.keyWaitHeld = 3;
    machine.displayWait = true;
    machine.registerDelay = 7;
    // Up to the call's 7101: one return address on the stack.
    for (int k = 0; k < 9; ++k) {
        machine.runPasses(1);
    }
}

TEST_F(StateTest, AStateReadBackEqualsTheOneWritten) {
    place({0x00FF, 0x6A3F, 0xC5FF, 0xF515, 0xF518, 0xA250, 0xDA5F, 0x2212, 0x1200, 0x7101, 0x00EE});
    runAWhile(machine);
    ASSERT_FALSE(machine.halted) << host.messages.back().text;
    ASSERT_NE(machine.sp, 0);
    const std::vector<std::uint8_t> bytes = serialize(machine.state());
    EXPECT_EQ(bytes.size(), 2246u + machine.memoryLimit);

    Machine restored{host};
    EXPECT_FALSE(restored.state() == machine.state());
    EXPECT_EQ(deserialize(bytes.data(), bytes.size(), restored.state()), "");
    EXPECT_TRUE(restored.state() == machine.state());
    EXPECT_EQ(serialize(restored.state()), bytes);

    // One byte of memory, one cell of the display: no longer equal.
    restored.memory[0xFFF] ^= 1;
    EXPECT_FALSE(restored.state() == machine.state());
    restored.memory[0xFFF] ^= 1;
    restored.display[8191] ^= 1;
    EXPECT_FALSE(restored.state() == machine.state());
}

TEST_F(StateTest, TheReaderRefusesWhatItDoesNotUnderstandAndSaysWhy) {
    place({0x6001, 0x2204, 0x1202});
    step(2);
    const std::vector<std::uint8_t> good = serialize(machine.state());
    struct RefusalCase {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> spoil;
        const char* reason;
    };
    const auto putU32 = [](std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) {
            bytes[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
        }
    };
    const RefusalCase cases[] = {
        {"magic", [](auto& b) { b[0] = 'X'; }, "not a Tavik machine state"},
        {"version", [](auto& b) { b[4] = 4; }, "machine state of format version 4, this is 3"},
        {"short", [](auto& b) { b.resize(100); }, "machine state cut short"},
        {"profile", [](auto& b) { b[6] = 0xFF; }, "unknown profile 255"},
        {"profile past the last", [](auto& b) { b[6] = 8; }, "unknown profile 8"},
        {"sprite edges", [](auto& b) { b[7] = 3; }, "machine state refused: unknown sprite edges"},
        {"timing", [](auto& b) { b[8] = 2; }, "machine state refused: unknown timing"},
        {"flags", [](auto& b) { b[9] = 8; }, "unknown flags"},
        {"key wait", [](auto& b) { b[10] = 16; }, "machine state refused: key wait holds no key"},
        {"sp", [](auto& b) { b[11] = 17; },
         "machine state refused: stack pointer beyond the stack"},
        {"memory size", [&](auto& b) { putU32(b, 12, 0x2000); },
         "machine state refused: memory size is not the profile's"},
        {"pc", [&](auto& b) { putU32(b, 16, 0x1101); },
         "machine state refused: program counter beyond memory"},
        {"sound timer", [&](auto& b) { putU32(b, 28, 256); },
         "machine state refused: timer beyond 255"},
        {"rom end", [&](auto& b) { putU32(b, 40, 0x1FF); },
         "machine state refused: rom end outside memory"},
        {"register delay", [&](auto& b) { putU32(b, 44, 0x80000000u); },
         "machine state refused: negative register delay"},
        {"stack entry", [&](auto& b) { putU32(b, 56 + 4 * 15, 0x1000); },
         "machine state refused: stack entry outside memory"},
        {"key", [](auto& b) { b[136 + 4] = 2; },
         "machine state refused: key neither held nor released"},
        {"length", [](auto& b) { b.push_back(0); }, "machine state of 6343 bytes, expected 6342"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = good;
        c.spoil(bytes);
        Machine other{host};
        other.V[3] = 9;
        const MachineState before = other.state();
        EXPECT_EQ(deserialize(bytes.data(), bytes.size(), other.state()), c.reason);
        EXPECT_TRUE(other.state() == before) << "a refused state changes nothing";
    }
    // The edges of the ranges are accepted.
    std::vector<std::uint8_t> bytes = good;
    putU32(bytes, 16, 0x1100);
    bytes[11] = 16;
    bytes[10] = 15;
    putU32(bytes, 28, 255);
    Machine other{host};
    EXPECT_EQ(deserialize(bytes.data(), bytes.size(), other.state()), "");
    EXPECT_EQ(other.pc, 0x1100u);
    EXPECT_EQ(other.sp, 16);
    EXPECT_EQ(other.soundTimer, 255);
}

// A state of version 1, from before the flag registers stood apart, is read with them at 0.
TEST_F(StateTest, AVersionOneStateIsReadWithoutFlagRegisters) {
    place({0x6A3F, 0xA250, 0xDA5F});
    machine.setProfile(Profile::superChip11);
    step(3);
    std::vector<std::uint8_t> bytes = serialize(machine.state());
    machine.flagRegisters[4] = 7;
    // Version 1 has neither the flag registers at 1184 nor the XO-CHIP fields after them.
    const std::size_t flagsAt = 1184;
    bytes[4] = 1;
    bytes.erase(bytes.begin() + flagsAt, bytes.begin() + 2246);
    Machine restored{host};
    ASSERT_EQ(deserialize(bytes.data(), bytes.size(), restored.state()), "");
    machine.flagRegisters[4] = 0;
    EXPECT_TRUE(restored.state() == machine.state());
    bytes.push_back(0);
    EXPECT_EQ(deserialize(bytes.data(), bytes.size(), restored.state()),
              "machine state of " + std::to_string(bytes.size()) + " bytes, expected " +
                  std::to_string(bytes.size() - 1));
}

// A written state carries the flag registers.
TEST_F(StateTest, TheFlagRegistersTravelWithTheState) {
    machine.setProfile(Profile::superChipModern);
    machine.flagRegisters[0] = 0x12;
    machine.flagRegisters[15] = 0x34;
    const std::vector<std::uint8_t> bytes = serialize(machine.state());
    Machine restored{host};
    ASSERT_EQ(deserialize(bytes.data(), bytes.size(), restored.state()), "");
    EXPECT_EQ(restored.flagRegisters[0], 0x12);
    EXPECT_EQ(restored.flagRegisters[15], 0x34);
}

// A restored state runs on exactly as the machine it was saved from: with the same seed the
// random numbers repeat too.
TEST_F(StateTest, ARestoredStateRunsOnAsTheOriginal) {
    place({0xC0FF, 0xA300, 0xD015, 0x7001, 0x1200});
    machine.seedRandom(99);
    step(7);
    const std::vector<std::uint8_t> saved = serialize(machine.state());
    Machine restored{host};
    ASSERT_EQ(deserialize(saved.data(), saved.size(), restored.state()), "");
    machine.runInstructions(500);
    restored.runInstructions(500);
    EXPECT_TRUE(restored.state() == machine.state());
}

// XO-CHIP's planes, plane selection and sound come back; a state of the first or the second
// format, which have none of them, still loads with plane 2 dark and the sound as at a reset.
TEST_F(StateTest, XoChipFieldsRoundTripAndEarlierVersionStatesStillLoad) {
    machine.setProfile(Profile::xoChip);
    machine.display[17] = 3;
    machine.display[8191] = 2;
    machine.planes = 2;
    machine.pitch = 200;
    machine.audioPattern[15] = 0x5A;
    machine.patternPosition = (128u << 16) - 1;
    machine.I = 0xFFFF;
    machine.memory[0xFFFF] = 0x42;
    const std::vector<std::uint8_t> bytes = serialize(machine.state());
    EXPECT_EQ(bytes.size(), 2246u + 0x10000u);
    Machine restored{host};
    ASSERT_EQ(deserialize(bytes.data(), bytes.size(), restored.state()), "");
    EXPECT_TRUE(restored.state() == machine.state());

    std::vector<std::uint8_t> spoiled = bytes;
    spoiled[2224] = 4;
    EXPECT_EQ(deserialize(spoiled.data(), spoiled.size(), restored.state()),
              "machine state refused: unknown planes");
    spoiled = bytes;
    spoiled[2242 + 2] = 0x80;
    EXPECT_EQ(deserialize(spoiled.data(), spoiled.size(), restored.state()),
              "machine state refused: pattern position beyond the pattern");

    // The first format: the same fields up to plane 1, then the memory.
    SetUp();
    place({0x6001, 0xA222});
    step(2);
    machine.display[5] = 1;
    std::vector<std::uint8_t> first = serialize(machine.state());
    first.erase(first.begin() + 1184, first.begin() + 2246);
    first[4] = 1;
    Machine old{host};
    old.planes = 3;
    old.pitch = 1;
    ASSERT_EQ(deserialize(first.data(), first.size(), old.state()), "");
    EXPECT_TRUE(old.state() == machine.state());
    first.push_back(0);
    EXPECT_EQ(deserialize(first.data(), first.size(), old.state()),
              "machine state of 5281 bytes, expected 5280");

    // The second format: the flag registers after plane 1, then the memory.
    SetUp();
    machine.setProfile(Profile::superChipModern);
    machine.flagRegisters[3] = 0x33;
    machine.display[9] = 1;
    std::vector<std::uint8_t> second = serialize(machine.state());
    second.erase(second.begin() + 1200, second.begin() + 2246);
    second[4] = 2;
    Machine older{host};
    older.planes = 3;
    older.pitch = 1;
    ASSERT_EQ(deserialize(second.data(), second.size(), older.state()), "");
    EXPECT_TRUE(older.state() == machine.state());
    EXPECT_EQ(older.flagRegisters[3], 0x33);
    second.push_back(0);
    EXPECT_EQ(deserialize(second.data(), second.size(), older.state()),
              "machine state of 5297 bytes, expected 5296");
}

} // namespace
