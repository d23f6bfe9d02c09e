// The index register and the instructions that store and load through it, the flag save area
// and the font pointers.
#include "tests/core/core_test.h"

namespace {

class MemoryTest : public CoreTest {};

using Bytes = std::vector<std::pair<std::uint32_t, int>>; // address, value

struct StoreCase {
    const char* name;
    std::uint16_t opcode;
    std::uint32_t index;
    std::vector<RegisterValue> registers;
    Bytes written;
    // Only the addresses count: the loop ignores the second number of each pair and compares with
    // 0xEE, so the 0 in the rows is a filler.
    Bytes untouched; // addresses that must keep the 0xEE the test fills memory with
};

TEST_F(MemoryTest, StoresWriteFromIAndWrapAtTheEndOfMemory) {
    const StoreCase cases[] = {
        {"FX33 of 255",
         0xF533,
         0x600,
         {{5, 255}},
         {{0x600, 2}, {0x601, 5}, {0x602, 5}},
         {{0x603, 0}}},
        {"FX33 of 7", 0xF533, 0x600, {{5, 7}}, {{0x600, 0}, {0x601, 0}, {0x602, 7}}, {}},
        {"FX33 of 109", 0xF533, 0x600, {{5, 109}}, {{0x600, 1}, {0x601, 0}, {0x602, 9}}, {}},
        {"FX33 across the end",
         0xF533,
         0xFFE,
         {{5, 123}},
         {{0xFFE, 1}, {0xFFF, 2}, {0x000, 3}},
         {}},
        {"FX33 with I past memory",
         0xF533,
         0x1010,
         {{5, 42}},
         {{0x010, 0}, {0x011, 4}, {0x012, 2}},
         {}},
        {"F055 writes one byte",
         0xF055,
         0x700,
         {{0, 0xAB}, {1, 0xCD}},
         {{0x700, 0xAB}},
         {{0x701, 0}}},
        {"F355 writes V0-V3",
         0xF355,
         0x700,
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}},
         {{0x700, 1}, {0x701, 2}, {0x702, 3}, {0x703, 4}},
         {{0x704, 0}}},
        {"FF55 across the end",
         0xFF55,
         0xFFE,
         {{0, 0x11}, {1, 0x22}, {2, 0x33}, {15, 0xFF}},
         {{0xFFE, 0x11}, {0xFFF, 0x22}, {0x000, 0x33}, {0x00D, 0xFF}},
         {{0x00E, 0}}},
        {"FF75 fills the flag save area",
         0xFF75,
         0x700,
         {{0, 0xA0}, {7, 0xA7}, {15, 0xAF}},
         {{0x130, 0xA0}, {0x137, 0xA7}, {0x13F, 0xAF}},
         {{0x140, 0}, {0x700, 0}}},
        {"F775 stops after V7",
         0xF775,
         0x700,
         {{7, 0xA7}, {8, 0xA8}},
         {{0x137, 0xA7}},
         {{0x138, 0}}},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The fill covers the rom area as well, so the opcode has to be placed after it.
        std::fill(std::begin(machine.memory), std::end(machine.memory), 0xEE);
        place({c.opcode});
        machine.I = c.index;
        setRegisters(c.registers);
        step();
        for (const auto& [address, value] : c.written) {
            EXPECT_EQ(machine.memory[address], value) << std::hex << address;
        }
        for (const auto& [address, unused] : c.untouched) {
            EXPECT_EQ(machine.memory[address], 0xEE) << std::hex << address;
        }
        EXPECT_EQ(machine.I, c.index);
    }
}

TEST_F(MemoryTest, LoadsReadFromIAndWrapAtTheEndOfMemory) {
    struct LoadCase {
        const char* name;
        std::uint16_t opcode;
        std::uint32_t index;
        Bytes memory;
        std::vector<RegisterValue> after;
    };
    const LoadCase cases[] = {
        {"F065 reads one byte",
         0xF065,
         0x700,
         {{0x700, 0x12}, {0x701, 0x34}},
         {{0, 0x12}, {1, 0x99}}},
        {"F265 reads V0-V2",
         0xF265,
         0x700,
         {{0x700, 1}, {0x701, 2}, {0x702, 3}, {0x703, 4}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 0x99}}},
        {"F265 across the end",
         0xF265,
         0xFFF,
         {{0xFFF, 7}, {0x000, 8}, {0x001, 9}},
         {{0, 7}, {1, 8}, {2, 9}}},
        {"F385 reads the flag save area",
         0xF385,
         0x700,
         {{0x130, 5}, {0x131, 6}, {0x132, 7}, {0x133, 8}, {0x134, 9}},
         {{0, 5}, {1, 6}, {2, 7}, {3, 8}, {4, 0x99}}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Marks the registers a load must leave alone: F265 ends at V2, so V3 still holds 0x99.
        std::fill(std::begin(machine.V), std::end(machine.V), 0x99);
        for (const auto& [address, value] : c.memory) {
            machine.memory[address] = static_cast<std::uint8_t>(value);
        }
        place({c.opcode});
        machine.I = c.index;
        step();
        expectRegisters(c.after);
        EXPECT_EQ(machine.I, c.index);
    }
}

// V0 and VF are zeroed between the save and the load, so they hold 0x30 and 0x3F again only if
// FF85 reads them back.
TEST_F(MemoryTest, FlagSaveAreaRoundTripsAllSixteenRegisters) {
    place({0xFF75, 0x6000, 0x6F00, 0xFF85});
    for (int k = 0; k < 16; ++k) {
        machine.V[k] = static_cast<std::uint8_t>(0x30 + k);
    }
    step(4);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(machine.V[k], 0x30 + k) << k;
    }
}

// Small glyphs lie 5 bytes apart from address 0, so 7 gives 35 = 0x23. Large ones lie 10 bytes
// apart from 0x80, so 0x0F gives 0x80 + 150 = 0x116. VX is not cut to one digit: 0xFF gives 0x80 +
// 2550 = 0xA76.
TEST_F(MemoryTest, IndexInstructions) {
    struct IndexCase {
        const char* name;
        std::uint16_t opcode;
        std::uint32_t before;
        std::vector<RegisterValue> registers;
        std::uint32_t after;
    };
    const IndexCase cases[] = {
        {"ANNN", 0xAABC, 0x123, {}, 0xABC},
        {"FX1E adds", 0xF41E, 0x300, {{4, 0x20}}, 0x320},
        {"FX1E does not wrap", 0xF41E, 0xFFF, {{4, 1}, {0xF, 0x66}}, 0x1000},
        {"FX29 small glyph of 7", 0xF429, 0x300, {{4, 7}}, 0x23},
        {"FX29 uses the whole VX", 0xF429, 0x300, {{4, 0x10}}, 0x50},
        {"FX30 large glyph of F", 0xF430, 0x300, {{4, 0x0F}}, 0x116},
        {"FX30 uses the whole VX", 0xF430, 0x300, {{4, 0xFF}}, 0xA76},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        place({c.opcode});
        machine.I = c.before;
        setRegisters(c.registers);
        // Set after the row's registers so that each row starts with the same VF. An FX1E that
        // reported 0xFFF + 1 = 0x1000 as an overflow would change it.
        machine.V[0xF] = 0x66;
        step();
        EXPECT_EQ(machine.I, c.after);
        EXPECT_EQ(machine.V[0xF], 0x66);
    }
}

} // namespace

namespace {

// Every profile but Tavik's keeps the flag registers apart from memory, as many as it has: a
// larger X stops at the last of them.
TEST_F(MemoryTest, TheVariantsKeepTheirFlagRegistersApartFromMemory) {
    for (const ProfileInfo& info : profiles) {
        if (info.profile == Profile::tavik) {
            continue;
        }
        SCOPED_TRACE(info.name);
        SetUp();
        machine.setProfile(info.profile);
        ASSERT_GT(info.flagRegisters, 0u);
        // The fill stops below 0x200, where the program goes, and takes in 0x130 to 0x13F, where
        // the tests above expect the save in memory.
        std::fill(std::begin(machine.memory) + 0x100, std::begin(machine.memory) + 0x200, 0xEE);
        for (int k = 0; k < 16; ++k) {
            machine.V[k] = static_cast<std::uint8_t>(0x30 + k);
        }
        place({0xFF75, 0x6000, 0x6F00, 0xFF85, 0xF175});
        // Runs the save and the clearing of V0. With 8 flag registers, for example, 0x30 to 0x37
        // must be stored and the entries from index 8 on stay 0.
        step(2);
        for (std::uint32_t k = 0; k < 16; ++k) {
            EXPECT_EQ(machine.flagRegisters[k], k < info.flagRegisters ? 0x30 + k : 0) << k;
        }
        EXPECT_TRUE(std::all_of(machine.memory + 0x100, machine.memory + 0x200,
                                [](std::uint8_t byte) { return byte == 0xEE; }));
        // Clears VF, then loads the flags back. With fewer than 16 of them the load stops before
        // VF, which keeps the 0.
        step(2);
        EXPECT_EQ(machine.V[0], 0x30);
        EXPECT_EQ(machine.V[0xF], info.flagRegisters > 0xF ? 0x3F : 0) << "VF beyond the count";
        // V1 changes after the first save, so 0x99 in flag register 1 can come only from F175.
        machine.V[1] = 0x99;
        step();
        EXPECT_EQ(machine.flagRegisters[1], 0x99);
        EXPECT_EQ(machine.flagRegisters[2], 0x32) << "F175 stops after V1";
    }
}

} // namespace
