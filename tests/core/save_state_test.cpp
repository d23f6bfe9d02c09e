// The save-state file: its round trip, the refusal of every field it checks, and a state of
// the first format version kept as a fixture.
#include "core/crc32.h"
#include "core/emulation_pass.h"
#include "core/little_endian.h"
#include "core/rom.h"
#include "core/save_state.h"
#include "tests/core/core_test.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using SaveStateTest = CoreTest;

constexpr RomDigest romA = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

// The checksum mended after a field was spoiled, so that the reader gets to that field.
void mendChecksum(std::vector<std::uint8_t>& bytes) {
    bytes.resize(bytes.size() - 4);
    appendLittleU32(bytes, crc32(bytes.data(), bytes.size()));
}

TEST_F(SaveStateTest, AStateReadBackEqualsTheOneWritten) {
    place({0x00FF, 0xC0FF, 0xA300, 0xD015, 0x2210, 0x1200, 0, 0, 0x7301, 0x00EE});
    machine.setProfile(Profile::superChip11);
    machine.timing = Timing::realTime;
    machine.seedRandom(5);
    step(5);
    const std::vector<std::uint8_t> bytes = writeSaveState(machine.state(), romA);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 7), "TVKSAVE");
    EXPECT_EQ(bytes[30], static_cast<std::uint8_t>(Profile::superChip11));
    EXPECT_EQ(bytes[31], 1);
    Machine restored{host};
    EXPECT_EQ(readSaveState(bytes.data(), bytes.size(), romA, restored.state()), "");
    EXPECT_TRUE(restored.state() == machine.state());
}

TEST_F(SaveStateTest, EveryFieldIsCheckedAndARefusalChangesNothing) {
    place({0x6001, 0x2204, 0x1202});
    step(2);
    const std::vector<std::uint8_t> good = writeSaveState(machine.state(), romA);
    struct RefusalCase {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> spoil;
        std::string reason;
    };
    // The first profile number past the known ones, and the size the file must have.
    const auto unknownProfile = static_cast<std::uint8_t>(std::size(profiles));
    const std::string size = std::to_string(good.size());
    const RefusalCase cases[] = {
        {"magic", [](auto& b) { b[3] = 'X'; }, "not a Tavik save state"},
        {"empty", [](auto& b) { b.clear(); }, "not a Tavik save state"},
        {"version 0", [](auto& b) { b[8] = 0; },
         "save state of format version 0, this Tavik reads versions 1 to 1"},
        {"newer version", [](auto& b) { b[9] = 1; },
         "save state of format version 257, this Tavik reads versions 1 to 1"},
        {"header cut", [](auto& b) { b.resize(20); }, "save state cut short"},
        {"machine cut", [](auto& b) { b.resize(b.size() - 10); }, "save state cut short"},
        {"longer", [](auto& b) { b.push_back(0); },
         "save state of " + std::to_string(good.size() + 1) + " bytes, expected " + size},
        {"damaged memory", [](auto& b) { b[2000] ^= 0x40; },
         "save state damaged: its checksum does not match"},
        {"another rom",
         [](auto& b) {
             b[29] ^= 1;
             mendChecksum(b);
         },
         "save state of another rom"},
        {"profile",
         [unknownProfile](auto& b) {
             b[30] = unknownProfile;
             mendChecksum(b);
         },
         "save state of unknown profile " + std::to_string(unknownProfile)},
        {"timing",
         [](auto& b) {
             b[31] = 2;
             mendChecksum(b);
         },
         "save state of unknown timing 2"},
        {"header and machine",
         [](auto& b) {
             b[30] = static_cast<std::uint8_t>(Profile::chip48);
             mendChecksum(b);
         },
         "save state damaged: its header and its machine disagree"},
        {"machine field",
         [](auto& b) {
             b[36 + 11] = 17;
             mendChecksum(b);
         },
         "save state refused: machine state refused: stack pointer beyond the stack"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = good;
        c.spoil(bytes);
        Machine other{host};
        other.V[3] = 9;
        const MachineState before = other.state();
        EXPECT_EQ(readSaveState(bytes.data(), bytes.size(), romA, other.state()), c.reason);
        EXPECT_TRUE(other.state() == before) << "a refused state changes nothing";
    }
}

// The fixture was written by the first version of the format: tavik-headless --seed 3
// --steps 40 --save-state on the 16-byte rom below. This Tavik reads it, and the machine in it is
// the one that the same run gives today.
TEST_F(SaveStateTest, AStateOfTheFirstFormatVersionStaysReadable) {
    std::ifstream file(TAVIK_STATE_FIXTURE, std::ios::binary);
    ASSERT_TRUE(file) << TAVIK_STATE_FIXTURE;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    ASSERT_GE(bytes.size(), 10u);
    ASSERT_EQ(bytes[8] | bytes[9] << 8, 1);

    // high; rnd v0, 0xFF; ld i, 0x300; drw v0, v1, 5; add v1, 7; ld v2, 5; ld dt, v2; jp 0x202
    const std::uint8_t program[] = {0x00, 0xFF, 0xC0, 0xFF, 0xA3, 0x00, 0xD0, 0x15,
                                    0x71, 0x07, 0x62, 0x05, 0xF2, 0x15, 0x12, 0x02};
    // Its SHA-1.
    constexpr RomDigest rom = {0x42, 0xEB, 0x41, 0x28, 0xB2, 0xB6, 0xC2, 0xA2, 0xF3, 0xAE,
                               0x2A, 0x98, 0x16, 0x11, 0x0D, 0x27, 0x7B, 0x83, 0x39, 0x8C};
    RomImage image;
    std::memcpy(image.bytes, program, sizeof program);
    image.size = sizeof program;
    ASSERT_TRUE(machine.replaceRom(image, 3).accepted());
    for (int pass = 0; pass < 40; ++pass) {
        runEmulationPass(machine);
    }
    ASSERT_TRUE(machine.hiRes);

    Machine loaded{host};
    ASSERT_EQ(readSaveState(bytes.data(), bytes.size(), rom, loaded.state()), "");
    EXPECT_TRUE(loaded.state() == machine.state());
}

} // namespace
