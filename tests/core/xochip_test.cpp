// XO-CHIP's additions: its instructions, the skips over its double-wide one, the two planes in
// both modes, its 64 KiB of memory, and that the other machines keep the opcodes as they were.
#include "core/rom.h"
#include "core/sound_pattern.h"
#include "tests/core/core_test.h"

#include <functional>
#include <memory>
#include <string>

namespace {

// Fixture for the XO-CHIP tests. A test writes opcodes into memory with place, sets the machine's
// fields directly, steps, and then reads registers, memory or display cells back. Tests that loop
// over a table call SetUp again for each case, so that no case starts from what the one before it
// left.
class XoChipTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        machine.setProfile(Profile::xoChip);
        // Read after setProfile because memoryLimit belongs to the profile: it becomes 0x10000
        // here, and taking it earlier would give the limit of the profile set before.
        machine.romEnd = machine.memoryLimit;
    }

    // The cells of plane bits `value` in view, as "row,column" in row order.
    std::vector<std::string> cellsHolding(std::uint8_t value) const {
        std::vector<std::string> found;
        // The display is one flat array whose row length follows the mode, so the same index names
        // different places: cell 70 is "1,6" in the low mode and "0,70" in the high one.
        const std::uint32_t width = machine.hiRes ? 128 : 64;
        // The whole array is scanned in the low mode too, although its 64 x 32 picture takes only
        // the first 2048 cells. A stray lit cell beyond them is reported as row 32 or more ("32,0"
        // for cell 2048) and so fails a comparison.
        for (std::uint32_t cell = 0; cell < Machine::displayCells; ++cell) {
            // An exact match, not a bit test: a cell lit in both planes holds 3 and is found by 3
            // alone, never by 1 or 2.
            if (machine.display[cell] == value) {
                found.push_back(std::to_string(cell / width) + "," + std::to_string(cell % width));
            }
        }
        return found;
    }
};

struct InstructionCase {
    const char* name;
    std::vector<std::uint16_t> program;
    // Runs after the program is in memory and before the first step. A null one means that the
    // state after SetUp is enough.
    std::function<void(Machine&)> prepare;
    // Counts instructions, not words: F000 NNNN takes two words but one step, so three words can
    // need only two steps.
    int steps;
    std::function<void(const Machine&)> check;
};

TEST_F(XoChipTest, EachNewInstructionDoesWhatItsTableSays) {
    const InstructionCase cases[] = {
        {"5XY2 stores V1..V3 upwards and leaves I",
         {0x5132},
         [](Machine& m) {
             m.I = 0x800;
             m.V[1] = 0x11;
             m.V[2] = 0x22;
             m.V[3] = 0x33;
         },
         1,
         [](const Machine& m) {
             EXPECT_EQ(m.memory[0x800], 0x11);
             EXPECT_EQ(m.memory[0x801], 0x22);
             EXPECT_EQ(m.memory[0x802], 0x33);
             // The byte after the third stays 0, which shows that the range ends with VY itself:
             // 5132 writes V1, V2 and V3 to 0x800, 0x801 and 0x802 and nothing more.
             EXPECT_EQ(m.memory[0x803], 0x00);
             EXPECT_EQ(m.I, 0x800u);
         }},
        {"5XY2 with X > Y stores VX first",
         {0x5312},
         [](Machine& m) {
             m.I = 0x800;
             m.V[1] = 0x11;
             m.V[3] = 0x33;
         },
         1,
         [](const Machine& m) {
             // With X = 3 and Y = 1 the registers run downwards while the addresses still run
             // upwards: V3 goes to 0x800, V2 to 0x801 and V1 to 0x802.
             EXPECT_EQ(m.memory[0x800], 0x33);
             EXPECT_EQ(m.memory[0x802], 0x11);
         }},
        {"5XY3 loads VE..VF, the flag register included",
         {0x5EF3},
         [](Machine& m) {
             m.I = 0x900;
             m.memory[0x900] = 0xAB;
             m.memory[0x901] = 0xCD;
         },
         1,
         [](const Machine& m) {
             // VF is an ordinary destination here and must keep the loaded 0xCD; a flag written
             // after the load would destroy it.
             EXPECT_EQ(m.V[0xE], 0xAB);
             EXPECT_EQ(m.V[0xF], 0xCD);
             EXPECT_EQ(m.I, 0x900u);
         }},
        {"5XY3 with X > Y loads backwards",
         {0x5203},
         [](Machine& m) {
             m.I = 0x900;
             m.memory[0x900] = 1;
             m.memory[0x901] = 2;
             m.memory[0x902] = 3;
         },
         1,
         [](const Machine& m) {
             EXPECT_EQ(m.V[2], 1);
             EXPECT_EQ(m.V[1], 2);
             EXPECT_EQ(m.V[0], 3);
         }},
        {"5XX2 stores one register",
         {0x5442},
         [](Machine& m) {
             m.I = 0x800;
             m.V[4] = 7;
         },
         1,
         [](const Machine& m) {
             EXPECT_EQ(m.memory[0x800], 7);
             EXPECT_EQ(m.memory[0x801], 0);
         }},
        {"F000 NNNN loads the whole 16-bit word and moves on four bytes",
         {0xF000, 0xFEDC, 0x6001},
         nullptr,
         2,
         [](const Machine& m) {
             EXPECT_EQ(m.I, 0xFEDCu);
             EXPECT_EQ(m.V[0], 1);
             // The first step goes from 0x200 to 0x204 and the second runs 6001 there, ending at
             // 0x206. Had NNNN been taken for an instruction, the last opcode's address would be
             // 0x202.
             EXPECT_EQ(m.pc, 0x206u);
             EXPECT_EQ(m.lastOpcodeAddress, 0x204u);
         }},
        {"FN01 selects the planes by N & 3",
         {0xF201},
         nullptr,
         1,
         [](const Machine& m) { EXPECT_EQ(m.planes, 2); }},
        {"F001 selects none",
         {0xF001},
         nullptr,
         1,
         [](const Machine& m) { EXPECT_EQ(m.planes, 0); }},
        {"F002 copies the 16 bytes at I, and a later write leaves the copy",
         {0xF002, 0x6099, 0xF055},
         [](Machine& m) {
             m.I = 0x700;
             for (int k = 0; k < 16; ++k) {
                 // The values 1, 4, 7 up to 46 all differ and none is 0, so a byte missed or
                 // shifted by the copy shows. F055 then writes V0 = 0x99 over the first of them,
                 // which the copied pattern must not follow.
                 m.memory[0x700 + k] = static_cast<std::uint8_t>(k * 3 + 1);
             }
         },
         3,
         [](const Machine& m) {
             for (int k = 0; k < 16; ++k) {
                 EXPECT_EQ(m.audioPattern[k], k * 3 + 1) << k;
             }
             EXPECT_EQ(m.memory[0x700], 0x99);
         }},
        {"FX3A sets the pitch",
         {0xF53A},
         [](Machine& m) { m.V[5] = 247; },
         1,
         [](const Machine& m) { EXPECT_EQ(m.pitch, 247); }},
        {"FX1E carries I round at 64 KiB",
         {0xF11E},
         [](Machine& m) {
             m.I = 0xFFF0;
             m.V[1] = 0x20;
         },
         1,
         [](const Machine& m) { EXPECT_EQ(m.I, 0x0010u); }},
        {"FX75 and FX85 keep sixteen flag registers",
         {0xFF75, 0x6F00, 0x6000, 0xFF85},
         [](Machine& m) {
             for (int k = 0; k < 16; ++k) {
                 // Each register gets its own value, 0x40 to 0x4F. The program saves them, clears
                 // VF and V0, and loads them again, so the two ends of the range must really come
                 // back from the flag registers.
                 m.V[k] = static_cast<std::uint8_t>(0x40 + k);
             }
         },
         4,
         [](const Machine& m) {
             for (int k = 0; k < 16; ++k) {
                 EXPECT_EQ(m.V[k], 0x40 + k) << k;
             }
         }},
        {"FX18 with 0 starts the pattern over",
         {0xF018},
         [](Machine& m) {
             // The sound is still running and V0 is left at 0, so it is the written 0 that resets
             // the position, not the timer counting down.
             m.soundTimer = 5;
             m.patternPosition = 12345;
         },
         1,
         [](const Machine& m) { EXPECT_EQ(m.patternPosition, 0u); }},
        {"FX18 with a new length keeps the pattern's place",
         {0xF118},
         [](Machine& m) {
             m.soundTimer = 5;
             m.V[1] = 9;
             m.patternPosition = 12345;
         },
         1,
         [](const Machine& m) {
             EXPECT_EQ(m.patternPosition, 12345u);
             EXPECT_EQ(m.soundTimer, 9);
         }},
    };
    for (const InstructionCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::uint32_t at = Machine::romStart;
        for (const std::uint16_t word : c.program) {
            place({word}, at);
            // Two bytes for each word: the third word of a program lands at 0x204.
            at += 2;
        }
        // Calling an empty std::function throws, so the cases that gave nullptr are passed over
        // here.
        if (c.prepare) {
            c.prepare(machine);
        }
        step(c.steps);
        // The message is read only when the assertion fails, that is, after a halt. The assertion
        // also leaves the whole test, so later cases do not run then.
        ASSERT_FALSE(machine.halted) << host.messages.back().text;
        c.check(machine);
    }
}

// Two opcodes of one skip, chosen for the register and key values that the test sets: with V1 = 5,
// 3105 skips and 3106 does not.
struct SkipCase {
    const char* name;
    std::uint16_t taken;
    std::uint16_t notTaken;
};

// Each conditional skip, taken, passes over F000 NNNN whole; not taken, it runs it. On the
// machines without XO-CHIP the same skip passes over one word.
TEST_F(XoChipTest, EverySkipPassesOverTheDoubleWideInstructionWhole) {
    // V1 = V2 = 5, V3 = 6, V4 = 0; key 5 held.
    const SkipCase skips[] = {
        {"3XNN", 0x3105, 0x3106}, {"4XNN", 0x4106, 0x4105}, {"5XY0", 0x5120, 0x5130},
        {"9XY0", 0x9130, 0x9120}, {"EX9E", 0xE19E, 0xE39E}, {"EXA1", 0xE4A1, 0xE1A1},
    };
    for (const SkipCase& c : skips) {
        for (const Profile profile : {Profile::xoChip, Profile::superChip11}) {
            for (const bool taken : {true, false}) {
                SCOPED_TRACE(std::string(c.name) + " " + std::string(profileInfo(profile).name) +
                             (taken ? " taken" : " not taken"));
                SetUp();
                // SetUp has just chosen XO-CHIP, so the profile under test must be set after it.
                machine.setProfile(profile);
                machine.V[1] = 5;
                machine.V[2] = 5;
                machine.V[3] = 6;
                // Only key 5 is down. E19E therefore skips through V1 = 5 and E39E does not, as V3
                // = 6 names a key that is up. E4A1 skips because V4 is 0 and key 0 is up.
                machine.keys[5] = 1;
                place({taken ? c.taken : c.notTaken, 0xF000, 0x1234});
                step();
                // The skip stands at 0x200, F000 at 0x202 and its operand at 0x204. XO-CHIP lands
                // behind both words, at 0x206; the other machine lands on the operand, at 0x204.
                const std::uint32_t skipped = profile == Profile::xoChip ? 0x206 : 0x204;
                EXPECT_EQ(machine.pc, taken ? skipped : 0x202u);
                // Only XO-CHIP steps on, since F000 is an unknown opcode that halts the other
                // machine.
                if (!taken && profile == Profile::xoChip) {
                    step();
                    EXPECT_EQ(machine.I, 0x1234u);
                    EXPECT_EQ(machine.pc, 0x206u);
                }
            }
        }
    }
}

struct OtherMachineCase {
    const char* name;
    std::uint16_t opcode;
    bool halts;
    // A halting opcode leaves pc at 0x202, already moved past its own word. The two comparing ones
    // find V1 = V2 and skip one word more, to 0x204.
    std::uint32_t pcAfter;
};

// The opcodes that XO-CHIP gave a meaning keep the one they had on every other machine: 5XY2
// and 5XY3 compare as 5XY0, the others are unknown.
TEST_F(XoChipTest, OtherMachinesKeepTheOpcodesAsTheyWere) {
    const OtherMachineCase cases[] = {
        {"5XY2 skips as 5XY0", 0x5122, false, 0x204},
        {"5XY3 skips as 5XY0", 0x5123, false, 0x204},
        {"F000", 0xF000, true, 0x202},
        {"FN01", 0xF101, true, 0x202},
        {"F002", 0xF002, true, 0x202},
        {"FX3A", 0xF13A, true, 0x202},
        {"00D1", 0x00D1, true, 0x202},
    };
    for (const Profile profile : {Profile::tavik, Profile::originalChip8, Profile::superChip11}) {
        for (const OtherMachineCase& c : cases) {
            SCOPED_TRACE(std::string(profileInfo(profile).name) + " " + c.name);
            // The base SetUp is named on purpose: the fixture's own would first select XO-CHIP and
            // raise romEnd to that profile's limit.
            CoreTest::SetUp();
            machine.setProfile(profile);
            machine.V[1] = 3;
            machine.V[2] = 3;
            place({c.opcode, 0x0000});
            step();
            EXPECT_EQ(machine.halted, c.halts);
            EXPECT_EQ(machine.pc, c.pcAfter);
            EXPECT_EQ(machine.planes, 1);
        }
    }
}

struct PlaneCase {
    const char* name;
    bool hiRes;
    // A bit mask: 1 is plane 1, 2 is plane 2, 3 is both, and with 0 the draw changes nothing.
    std::uint8_t planes;
    std::uint8_t x;
    std::uint8_t y;
    std::uint16_t draw;
    // The sprite's bytes at I: N (or 32) for plane 1, then as many for plane 2.
    std::vector<std::uint8_t> sprite;
    // The three lists are in scan order, top row first, because vectors compare element by
    // element: after a wrap at the bottom "0,5" comes before "31,5".
    std::vector<std::string> plane1Only;
    std::vector<std::string> plane2Only;
    std::vector<std::string> both;
};

// DXYN and DXY0 into planes 0-3, in both modes, wrapping at every edge.
TEST_F(XoChipTest, SpritesGoIntoTheSelectedPlanesEachFromItsOwnBytes) {
    // In the high-mode wrap case the sprite starts at column 127. Plane 1's 0xC0 lights columns
    // 127 and 0, plane 2's 0x40 only column 0, so "10,127" is in plane 1 alone and "10,0" in both.
    // In the last case the start (65, 34) becomes column 1, row 2.
    const PlaneCase cases[] = {
        {"plane 1, low mode", false, 1, 2, 3, 0xD011, {0xC0}, {"3,2", "3,3"}, {}, {}},
        {"plane 2, low mode", false, 2, 2, 3, 0xD011, {0xC0}, {}, {"3,2", "3,3"}, {}},
        {"no plane draws nothing", false, 0, 2, 3, 0xD011, {0xC0}, {}, {}, {}},
        {"both planes read twice the bytes",
         false,
         3,
         0,
         0,
         0xD012,
         {0x80, 0x40, 0x80, 0xC0},
         {},
         {"1,0"},
         {"0,0", "1,1"}},
        {"high mode, both planes, wrapping at the right edge",
         true,
         3,
         127,
         10,
         0xD011,
         {0xC0, 0x40},
         {"10,127"},
         {},
         {"10,0"}},
        {"low mode wraps at the bottom edge",
         false,
         2,
         5,
         31,
         0xD012,
         {0x80, 0x80},
         {},
         {"0,5", "31,5"},
         {}},
        {"high mode wraps at the bottom and right corner",
         true,
         1,
         127,
         63,
         0xD012,
         {0xC0, 0xC0},
         {"0,0", "0,127", "63,0", "63,127"},
         {},
         {}},
        {"start coordinates are taken modulo the screen",
         false,
         1,
         64 + 1,
         32 + 2,
         0xD011,
         {0x80},
         {"2,1"},
         {},
         {}},
    };
    for (const PlaneCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        machine.hiRes = c.hiRes;
        machine.planes = c.planes;
        machine.V[0] = c.x;
        machine.V[1] = c.y;
        machine.I = 0x600;
        for (std::size_t k = 0; k < c.sprite.size(); ++k) {
            machine.memory[0x600 + k] = c.sprite[k];
        }
        place({c.draw});
        step();
        EXPECT_EQ(cellsHolding(1), c.plane1Only);
        EXPECT_EQ(cellsHolding(2), c.plane2Only);
        EXPECT_EQ(cellsHolding(3), c.both);
        // The display starts dark, so no draw can turn a lit cell off, and wrapping round an edge
        // must not raise the flag either.
        EXPECT_EQ(machine.V[0xF], 0);
    }
}

TEST_F(XoChipTest, DXY0DrawsSixteenBySixteenInTheLowModeToo) {
    machine.planes = 2;
    machine.I = 0x600;
    // Sixteen rows of two bytes. One plane is selected, so these 32 bytes are the whole sprite;
    // both planes would read 64.
    for (int k = 0; k < 32; ++k) {
        machine.memory[0x600 + k] = 0xFF;
    }
    place({0xD000});
    step();
    EXPECT_EQ(cellsHolding(2).size(), 256u);
    EXPECT_EQ(machine.display[15 * 64 + 15], 2);
    // The first cell of row 16, just below the sprite, which ends at row 15, column 15.
    EXPECT_EQ(machine.display[16 * 64], 0);
}

// VF tells of a lit cell turned off in either plane, and of none when the planes only meet.
TEST_F(XoChipTest, CollisionOfATwoPlaneSpriteComesFromEitherPlane) {
    struct CollisionCase {
        const char* name;
        std::uint8_t before; // the cell's planes before the draw
        std::uint8_t plane1;
        std::uint8_t plane2;
        std::uint8_t flag;
        // The old bits XOR the drawn ones: a cell of 1 drawn in both planes gives 1 ^ 3 = 2 with
        // the flag set, and drawn in plane 2 alone gives 1 ^ 2 = 3 without it.
        std::uint8_t after;
    };
    const CollisionCase cases[] = {
        {"plane 1 hits plane 1", 1, 0x80, 0x00, 1, 0},
        {"plane 2 hits plane 2", 2, 0x00, 0x80, 1, 0},
        {"plane 2 over a plane 1 cell does not collide", 1, 0x00, 0x80, 0, 3},
        {"both hit a cell of both", 3, 0x80, 0x80, 1, 0},
        {"plane 1 hits, plane 2 draws", 1, 0x80, 0x80, 1, 2},
        {"empty cell", 0, 0x80, 0x80, 0, 3},
    };
    for (const CollisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        machine.planes = 3;
        machine.display[0] = c.before;
        machine.I = 0x600;
        machine.memory[0x600] = c.plane1;
        // With one row for each plane, plane 2's byte follows plane 1's directly.
        machine.memory[0x601] = c.plane2;
        // Neither 0 nor 1, so the draw must write VF even when nothing collides.
        machine.V[0xF] = 7;
        place({0xD001});
        step();
        EXPECT_EQ(machine.V[0xF], c.flag);
        EXPECT_EQ(machine.display[0], c.after);
    }
}

struct PlaneScrollCase {
    const char* name;
    bool hiRes;
    std::uint16_t opcode;
    std::uint32_t from; // a cell lit in both planes
    std::uint32_t to;   // where plane 2's copy goes; plane 1's stays
};

// Clearing and every scroll act on the selected planes only.
TEST_F(XoChipTest, ClearAndScrollsMoveOnlyTheSelectedPlanes) {
    const PlaneScrollCase cases[] = {
        {"00C2 low", false, 0x00C2, 5 * 64 + 3, 7 * 64 + 3},
        {"00C2 high", true, 0x00C2, 5 * 128 + 3, 7 * 128 + 3},
        {"00D3 low", false, 0x00D3, 5 * 64 + 3, 2 * 64 + 3},
        {"00D3 high", true, 0x00D3, 5 * 128 + 3, 2 * 128 + 3},
        {"00FB low", false, 0x00FB, 5 * 64 + 3, 5 * 64 + 7},
        {"00FB high", true, 0x00FB, 5 * 128 + 3, 5 * 128 + 7},
        {"00FC low", false, 0x00FC, 5 * 64 + 5, 5 * 64 + 1},
        {"00FC high", true, 0x00FC, 5 * 128 + 5, 5 * 128 + 1},
    };
    for (const PlaneScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        machine.hiRes = c.hiRes;
        machine.planes = 2;
        machine.display[c.from] = 3;
        place({c.opcode});
        step();
        EXPECT_EQ(machine.display[c.from], 1);
        EXPECT_EQ(machine.display[c.to], 2);
        // No other cell may hold a single plane: the copy of plane 2 left its old place and was
        // not doubled.
        EXPECT_EQ(cellsHolding(1).size() + cellsHolding(2).size(), 2u);
    }

    SetUp();
    machine.display[0] = 3;
    machine.display[1] = 2;
    machine.display[2] = 1;
    // F201 selects plane 2, so the clear takes bit 2 off each cell: 3 becomes 1, 2 becomes 0 and 1
    // stays.
    place({0xF201, 0x00E0});
    step(2);
    EXPECT_EQ(machine.display[0], 1);
    EXPECT_EQ(machine.display[1], 0);
    EXPECT_EQ(machine.display[2], 1);
}

// 00FB and 00FC move 4 cells of the current mode in either mode, not the 2 of the older
// machines' half-pixel scroll in the low one: the cells pushed past the edge are gone, those
// uncovered are dark.
TEST_F(XoChipTest, SidewaysScrollsMoveFourCellsOfTheCurrentMode) {
    struct SidewaysCase {
        const char* name;
        bool hiRes;
        std::uint16_t opcode;
        std::vector<std::string> before; // lit in both planes, as "row,column"
        // What leaves the row must not reappear in the next one: in the low mode 00FB takes "3,59"
        // to "3,63", while "3,60" would reach column 64 and is dropped.
        std::vector<std::string> after;
    };
    const SidewaysCase cases[] = {
        {"00FB low", false, 0x00FB, {"0,0", "3,59", "3,60", "31,63"}, {"0,4", "3,63"}},
        {"00FC low", false, 0x00FC, {"0,3", "0,4", "7,63", "31,5"}, {"0,0", "7,59", "31,1"}},
        {"00FB high", true, 0x00FB, {"0,0", "9,123", "9,124", "63,127"}, {"0,4", "9,127"}},
        {"00FC high", true, 0x00FC, {"0,3", "0,4", "9,127", "63,5"}, {"0,0", "9,123", "63,1"}},
    };
    for (const SidewaysCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        machine.hiRes = c.hiRes;
        machine.planes = 3;
        const std::uint32_t width = c.hiRes ? 128 : 64;
        for (const std::string& cell : c.before) {
            const std::size_t comma = cell.find(',');
            // Turns "row,column" back into an index: "3,59" in the low mode is 3 * 64 + 59 = 251.
            machine.display[std::stoul(cell.substr(0, comma)) * width +
                            std::stoul(cell.substr(comma + 1))] = 3;
        }
        place({c.opcode});
        step();
        EXPECT_EQ(cellsHolding(3), c.after);
        EXPECT_EQ(cellsHolding(1).size() + cellsHolding(2).size(), 0u);
        EXPECT_EQ(host.renderedFrames, 1);
    }
}

// 00D1 leaves a row at the bottom free, and what the scroll takes past the top is gone.
TEST_F(XoChipTest, ScrollUpDropsTheTopRows) {
    machine.planes = 3;
    machine.display[0] = 3;
    machine.display[31 * 64] = 3;
    place({0x00D1});
    step();
    // Row 31 moves to row 30. The cell from row 0 is lost; had it wrapped, "31,0" would be listed
    // too.
    EXPECT_EQ(cellsHolding(3), std::vector<std::string>{"30,0"});
}

// In the low mode what 00C2 pushes past the bottom is gone: the scroll back uncovers dark cells.
TEST_F(XoChipTest, AScrollBackUncoversNothingOfWhatLeftTheLowScreen) {
    machine.planes = 1;
    // Two rows down from row 31 is row 33, outside the low picture but still inside the display
    // array. The cell must be dropped there, not kept for 00D2 to bring back.
    machine.display[31 * 64 + 5] = 1;
    place({0x00C2, 0x00D2});
    step(2);
    EXPECT_EQ(cellsHolding(1), std::vector<std::string>{});
}

TEST_F(XoChipTest, ModeSwitchesClearBothPlanesOnXoChipOnly) {
    for (const Profile profile : {Profile::xoChip, Profile::superChip11}) {
        for (const std::uint16_t opcode : {0x00FE, 0x00FF}) {
            SCOPED_TRACE(std::string(profileInfo(profile).name) + " " + std::to_string(opcode));
            SetUp();
            machine.setProfile(profile);
            // Only plane 1 is selected, yet XO-CHIP's mode switch must turn a cell of 3 into 0:
            // unlike 00E0 and the scrolls, it ignores the selection.
            machine.planes = 1;
            machine.display[70] = profile == Profile::xoChip ? 3 : 1;
            place({opcode});
            step();
            EXPECT_EQ(machine.display[70], profile == Profile::xoChip ? 0 : 1);
        }
    }
}

// All of 64 KiB is reached: through I at the top of memory, by code that runs on past 0x1000,
// and a pc that runs past 0xFFFF halts.
TEST_F(XoChipTest, SixtyFourKibibytesAreAddressedUpToTheTop) {
    place({0xF000, 0xFFFE, 0x6012, 0x6134, 0x6256, 0xF255});
    step(5);
    EXPECT_EQ(machine.memory[0xFFFE], 0x12);
    EXPECT_EQ(machine.memory[0xFFFF], 0x34);
    EXPECT_EQ(machine.memory[0x0000], 0x56);
    EXPECT_EQ(machine.I, 0x0001u);

    SetUp();
    place({0xF000, 0xFFFD, 0x6008, 0xF033});
    step(3);
    EXPECT_EQ(machine.memory[0xFFFD], 0);
    EXPECT_EQ(machine.memory[0xFFFE], 0);
    EXPECT_EQ(machine.memory[0xFFFF], 8);

    SetUp();
    place({0x6A07, 0x6B08}, 0x0FFE);
    // The jump at 0x200 leads to 0x0FFE, and the next fetch is at 0x1000. An address cut to 12
    // bits would fetch from 0 instead and V[0xB] would not become 8.
    place({0x1FFE});
    step(3);
    ASSERT_FALSE(machine.halted);
    EXPECT_EQ(machine.V[0xA], 7);
    EXPECT_EQ(machine.V[0xB], 8);
    EXPECT_EQ(machine.pc, 0x1002u);

    SetUp();
    place({0x6C05}, 0xFFFE);
    machine.pc = 0xFFFE;
    // The first step loads VC and leaves pc at 0x10000; the second finds it outside memory and
    // halts. Unlike I, pc does not wrap to 0.
    step(2);
    EXPECT_EQ(machine.V[0xC], 5);
    EXPECT_TRUE(machine.halted);
    EXPECT_EQ(host.messages.back().text,
              "Rom is trying to execute outside of memory at address 0x10000.\n");
}

TEST_F(XoChipTest, RomsUpToTheProfilesMemoryAreTaken) {
    struct SizeCase {
        Profile profile;
        std::uint32_t size;
        // Null when the rom must be accepted. The limits are the memory less the 0x200 bytes below
        // romStart: 65536 - 512 = 65024 and 4096 - 512 = 3584.
        const char* refusal;
    };
    const SizeCase cases[] = {
        {Profile::xoChip, 65024, nullptr},
        {Profile::xoChip, 3585, nullptr},
        {Profile::xoChip, 65025, "Rom is too large: at most 65024 bytes fit in memory."},
        {Profile::superChip11, 3585, "Rom is too large: at most 3584 bytes fit in memory."},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.size);
        SetUp();
        machine.setProfile(c.profile);
        auto image = std::make_unique<RomImage>();
        image->size = c.size;
        // An oversized image fills only the bytes there is room for; its size field alone carries
        // the excess that the refusal is about.
        const std::uint32_t copied = c.size < Machine::maxRomSize ? c.size : Machine::maxRomSize;
        for (std::uint32_t k = 0; k < copied; ++k) {
            // Values run from 1 to 7 and are never 0, so a byte that was not copied cannot pass
            // for one in cleared memory.
            image->bytes[k] = static_cast<std::uint8_t>(k % 7 + 1);
        }
        const RomVerdict verdict = machine.replaceRom(*image, 1);
        if (c.refusal == nullptr) {
            ASSERT_TRUE(verdict.accepted());
            EXPECT_EQ(machine.romEnd, Machine::romStart + c.size);
            EXPECT_EQ(machine.memory[Machine::romStart + c.size - 1], (c.size - 1) % 7 + 1);
        } else {
            EXPECT_STREQ(verdict.refusal, c.refusal);
        }
    }
}

// The pattern as samples: one period of 8 bytes 00 then 8 bytes FF at pitch 247 is 128 pattern
// samples at 56200 a second; rendered in two pieces the wave is the one rendered in one.
TEST_F(XoChipTest, ThePatternRendersAtItsPitchAndContinuesAcrossCalls) {
    EXPECT_NEAR(patternSampleRate(247), 56200.0, 10.0);
    EXPECT_DOUBLE_EQ(patternSampleRate(64), 4000.0);
    // A pitch 48 higher doubles the rate, from 4000 at 64 to 8000 at 112.
    EXPECT_DOUBLE_EQ(patternSampleRate(112), 8000.0);
    for (std::size_t k = 0; k < 16; ++k) {
        machine.audioPattern[k] = k < 8 ? 0x00 : 0xFF;
    }
    machine.pitch = 247;
    // Copied before any rendering, because renderPattern advances patternPosition in the machine
    // it is given; both must start from the same place.
    Machine twoPieces = machine;
    std::vector<std::int16_t> whole(4800);
    renderPattern(machine, whole.data(), whole.size(), 48000, 100);
    std::vector<std::int16_t> pieces(4800);
    renderPattern(twoPieces, pieces.data(), 1234, 48000, 100);
    renderPattern(twoPieces, pieces.data() + 1234, 4800 - 1234, 48000, 100);
    EXPECT_EQ(pieces, whole);
    EXPECT_EQ(twoPieces.patternPosition, machine.patternPosition);

    // Low for the first half period, high for the second: 64 pattern samples each.
    EXPECT_EQ(whole[0], -100);
    std::size_t rises = 0;
    for (std::size_t k = 1; k < whole.size(); ++k) {
        // Counts one rise for each period. 128 pattern samples at 56200 a second make a period of
        // about 109 output samples, and the tolerance of 1 covers the part of a period at the end
        // of the buffer.
        rises += whole[k - 1] < 0 && whole[k] > 0 ? 1 : 0;
    }
    // 0.1 s of a 439 Hz wave.
    EXPECT_NEAR(static_cast<double>(rises), 43.9, 1.0);
}

// The position starts over when the sound timer runs out, and stays while it runs.
TEST_F(XoChipTest, ThePatternStartsOverOnlyWhenTheSoundEnds) {
    machine.soundTimer = 2;
    machine.patternPosition = 777;
    // The first tick takes the sound timer from 2 to 1 and keeps the position; the second reaches
    // 0 and resets it.
    machine.tickTimers();
    EXPECT_EQ(machine.patternPosition, 777u);
    machine.tickTimers();
    EXPECT_EQ(machine.patternPosition, 0u);
}

} // namespace
