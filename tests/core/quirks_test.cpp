// Each quirk on a few bytes of rom, run under every profile: the fields that the quirk decides
// must come out as the profile's quirk set says.
#include "core/frame.h"
#include "core/profile.h"
#include "tests/core/core_test.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Runs short programs under many pairs of profile and quirk set and works out the expected result
// from the quirk set, so one table of cases serves every pair. Two tests build lists of runs, and
// runEveryCase takes each case through SetUp, setProfile, the program, prepare, execution and
// check. prepare must follow setProfile, because the grid that holds a pixel depends on the
// profile. check gets the quirks the machine was given, and the profile for behaviour that no
// quirk field describes. The remaining tests step through key releases, a reset and sprite drawing
// on their own.
struct QuirkCase {
    const char* name;
    std::vector<std::uint16_t> program;
    std::function<void(Machine&)> prepare;
    // Instructions stepped one by one, or 0: one real-time frame of `frameLength` instructions.
    int steps;
    std::function<void(const Machine&, const Quirks&, Profile, int ranInFrame)> check;
};

// As long as the vblank case's program, one draw and three additions, so an uncut frame runs it
// exactly once.
constexpr int frameLength = 4;

// The lit pixels of the current mode, as y * width + x. Where the 64 x 32 mode is drawn on the
// large grid a pixel is its 2 x 2 cells, which must agree.
std::vector<std::uint32_t> litCells(const Machine& m) {
    std::vector<std::uint32_t> cells;
    // Here one cell is one pixel. The scan takes in the whole display array, so a sprite that
    // spills below row 31 shows up too, as at cell 32 * 64 + 8 = 2056.
    if (m.hiRes || !m.onLargeGrid()) {
        for (std::uint32_t cell = 0; cell < Machine::displayCells; ++cell) {
            if (m.display[cell] != 0) {
                cells.push_back(cell);
            }
        }
        return cells;
    }
    for (std::uint32_t y = 0; y < 32; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) {
            // The pixel's top left cell; + 128 is the row below. Pixel (3, 1) starts at 2 * 128 +
            // 6 = 262 and covers 262, 263, 390 and 391.
            const std::uint8_t* const top = m.display + 2 * y * 128 + 2 * x;
            EXPECT_TRUE(top[0] == top[1] && top[0] == top[128] && top[0] == top[129])
                << "pixel " << x << ", " << y;
            if (top[0] != 0) {
                cells.push_back(y * 64 + x);
            }
        }
    }
    return cells;
}

// Lights the pixel (x, y) of the 64 x 32 mode on whichever grid the machine holds it.
void lightPixel(Machine& m, std::uint32_t x, std::uint32_t y) {
    // Call this in the low mode only: the other branch counts 64 cells to a row. On the large grid
    // (2, 1) lights 260, 261, 388 and 389, the four cells that litCells expects to agree.
    if (m.onLargeGrid() && !m.hiRes) {
        for (const std::uint32_t cell : {2 * y * 128 + 2 * x, (2 * y + 1) * 128 + 2 * x}) {
            m.display[cell] = 1;
            m.display[cell + 1] = 1;
        }
    } else {
        m.display[y * 64 + x] = 1;
    }
}

// A one-row sprite of eight lit pixels at 0x600, drawn by D121 from V1 = x, V2 = y.
std::function<void(Machine&)> spriteAt(int x, int y, int rows = 1) {
    // Captures by value because the returned function runs after x, y and rows are gone. The
    // opcode must ask for the same number of rows, as D122 does for two.
    return [=](Machine& m) {
        for (int row = 0; row < rows; ++row) {
            m.memory[0x600 + row] = 0xFF;
        }
        m.I = 0x600;
        m.V[1] = static_cast<std::uint8_t>(x);
        m.V[2] = static_cast<std::uint8_t>(y);
    };
}

std::vector<std::uint32_t> range(std::uint32_t first, std::uint32_t count) {
    std::vector<std::uint32_t> cells;
    for (std::uint32_t i = 0; i < count; ++i) {
        cells.push_back(first + i);
    }
    return cells;
}

std::vector<std::uint32_t> joined(std::vector<std::uint32_t> a,
                                  const std::vector<std::uint32_t>& b) {
    // Vectors compare by position and litCells lists cells in ascending order, hence the sort.
    // Duplicates would stay, so the parts must not overlap.
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    return a;
}

const QuirkCase quirkCases[] = {
    {"shift: 8XY6 shifts vX in place or vY into vX",
     {0x8126},
     [](Machine& m) {
         m.V[1] = 0x81;
         m.V[2] = 0x06;
     },
     1,
     [](const Machine& m, const Quirks& q, Profile, int) {
         // In place, 0x81 >> 1 = 0x40 and the bit shifted out is 1; from vY, 0x06 >> 1 = 0x03 and
         // it is 0.
         EXPECT_EQ(m.V[1], q.shift ? 0x40 : 0x03);
         EXPECT_EQ(m.V[0xF], q.shift ? 1 : 0);
     }},
    {"shift: 8XYE",
     {0x812E},
     [](Machine& m) {
         m.V[1] = 0x81;
         m.V[2] = 0x06;
     },
     1,
     [](const Machine& m, const Quirks& q, Profile, int) {
         // The flag is now the top bit: 0x81 << 1 = 0x102 keeps 0x02 and sets vF, while 0x06 << 1
         // = 0x0C clears it.
         EXPECT_EQ(m.V[1], q.shift ? 0x02 : 0x0C);
         EXPECT_EQ(m.V[0xF], q.shift ? 1 : 0);
     }},
    {"memory: FX55 leaves I, advances it by X or by X + 1",
     {0xA300, 0xF255},
     [](Machine& m) {
         m.V[0] = 1;
         m.V[1] = 2;
         m.V[2] = 3;
     },
     2,
     [](const Machine& m, const Quirks& q, Profile, int) {
         EXPECT_EQ(m.I, q.memoryLeaveIUnchanged ? 0x300u : q.memoryIncrementByX ? 0x302u : 0x303u);
         EXPECT_EQ(m.memory[0x302], 3);
         EXPECT_EQ(m.memory[0x303], 0);
     }},
    {"memory: FX65",
     {0xA300, 0xF265},
     [](Machine& m) { m.memory[0x302] = 9; },
     2,
     [](const Machine& m, const Quirks& q, Profile, int) {
         EXPECT_EQ(m.I, q.memoryLeaveIUnchanged ? 0x300u : q.memoryIncrementByX ? 0x302u : 0x303u);
         EXPECT_EQ(m.V[2], 9);
     }},
    {"edges: a sprite across the right edge",
     {0xD121},
     spriteAt(62, 0),
     1,
     [](const Machine& m, const Quirks& q, Profile, int) {
         // Two of the eight pixels fit the row. The other six go to cells 64 to 69 on the next
         // row, are dropped, or come back at columns 0 to 5 of the same row.
         switch (q.spriteEdges) {
         case SpriteEdges::spillIntoNextRow:
             EXPECT_EQ(litCells(m), range(62, 8));
             break;
         case SpriteEdges::clip:
             EXPECT_EQ(litCells(m), range(62, 2));
             break;
         case SpriteEdges::wrap:
             EXPECT_EQ(litCells(m), joined(range(0, 6), range(62, 2)));
             break;
         }
     }},
    {"edges: a sprite across the bottom edge",
     {0xD122},
     spriteAt(8, 31, 2),
     1,
     [](const Machine& m, const Quirks& q, Profile, int) {
         // Row 32 lies below the visible picture but inside the display array, so a spilled second
         // row can be found there.
         switch (q.spriteEdges) {
         case SpriteEdges::spillIntoNextRow:
             EXPECT_EQ(litCells(m), joined(range(31 * 64 + 8, 8), range(32 * 64 + 8, 8)));
             break;
         case SpriteEdges::clip:
             EXPECT_EQ(litCells(m), range(31 * 64 + 8, 8));
             break;
         case SpriteEdges::wrap:
             EXPECT_EQ(litCells(m), joined(range(8, 8), range(31 * 64 + 8, 8)));
             break;
         }
     }},
    {"edges: a start past the screen is taken modulo its size, but not by Tavik",
     {0xD121},
     spriteAt(64 + 3, 32 + 1),
     1,
     [](const Machine& m, const Quirks& q, Profile, int) {
         // Spilling uses the raw start, 33 * 64 + 67 = 2179. Otherwise it is reduced to (3, 1),
         // from where all eight pixels fit, so clipping and wrapping agree.
         if (q.spriteEdges == SpriteEdges::spillIntoNextRow) {
             EXPECT_EQ(litCells(m), range(33 * 64 + 67, 8));
         } else {
             EXPECT_EQ(litCells(m), range(64 + 3, 8));
         }
     }},
    {"edges: collisions at the wrapped or clipped cells",
     {0xD121},
     [](Machine& m) {
         spriteAt(60, 0)(m);
         lightPixel(m, 2, 1); // spilled onto by Tavik
         lightPixel(m, 2, 0); // wrapped onto
     },
     1,
     [](const Machine& m, const Quirks& q, Profile, int) {
         // The sprite needs columns 60 to 67. Spilling reaches cell 66, which is (2, 1), and
         // wrapping reaches (2, 0); clipping stops at column 63 and meets neither.
         EXPECT_EQ(m.V[0xF], q.spriteEdges == SpriteEdges::clip ? 0 : 1);
     }},
    {"jump: BNNN adds v0 or BXNN adds vX",
     {0xB312},
     [](Machine& m) {
         m.V[0] = 0x10;
         m.V[3] = 0x20;
     },
     1,
     [](const Machine& m, const Quirks& q, Profile, int) {
         // The 3 in B312 is both part of the address and X: 0x312 + v3 = 0x332, or 0x312 + v0 =
         // 0x322.
         EXPECT_EQ(m.pc, q.jump ? 0x332u : 0x322u);
     }},
    {"vblank: a DXYN ends the real-time frame (the HP48's in its 64 x 32 mode)",
     {0xD121, 0x7001, 0x7001, 0x7001},
     spriteAt(0, 0),
     0,
     [](const Machine& m, const Quirks& q, Profile, int ran) {
         // Either field ends the frame: the low mode on the large grid waits even when the vblank
         // quirk is off.
         const bool waits = q.vblank || q.lowResOnLargeGrid;
         EXPECT_EQ(ran, waits ? 1 : frameLength);
         EXPECT_EQ(m.V[0], waits ? 0 : 3);
         EXPECT_EQ(litCells(m), range(0, 8)) << "the sprite is drawn before the frame ends";
     }},
    {"logic: OR resets vF or leaves it",
     {0x8121},
     [](Machine& m) {
         m.V[1] = 0x0C;
         m.V[2] = 0x0A;
         m.V[0xF] = 5;
     },
     1,
     [](const Machine& m, const Quirks& q, Profile, int) {
         EXPECT_EQ(m.V[1], 0x0E);
         // The 5 is neither the reset value nor a flag, so it shows that vF was left alone.
         EXPECT_EQ(m.V[0xF], q.logic ? 0 : 5);
     }},
    {"logic: AND",
     {0x8122},
     [](Machine& m) {
         m.V[1] = 0x0C;
         m.V[2] = 0x0A;
         m.V[0xF] = 5;
     },
     1,
     [](const Machine& m, const Quirks& q, Profile, int) {
         EXPECT_EQ(m.V[1], 0x08);
         EXPECT_EQ(m.V[0xF], q.logic ? 0 : 5);
     }},
    {"logic: XOR",
     {0x8123},
     [](Machine& m) {
         m.V[1] = 0x0C;
         m.V[2] = 0x0A;
         m.V[0xF] = 5;
     },
     1,
     [](const Machine& m, const Quirks& q, Profile, int) {
         EXPECT_EQ(m.V[1], 0x06);
         EXPECT_EQ(m.V[0xF], q.logic ? 0 : 5);
     }},
    {"resultBeforeFlag: 8FY4 ends with the flag or with the sum",
     {0x8F14},
     [](Machine& m) {
         m.V[0xF] = 0xFF;
         m.V[1] = 0x02;
     },
     1,
     [](const Machine& m, const Quirks& q, Profile, int) {
         // With X = F the flag and the result share a register. Result first, 0xFF + 2 carries and
         // the flag 1 is written last. Flag first, vF is already 1 when the sum is formed: 1 + 2 =
         // 3.
         EXPECT_EQ(m.V[0xF], q.resultBeforeFlag ? 1 : 3);
     }},
    {"resultBeforeFlag: 8FY5",
     {0x8F15},
     [](Machine& m) {
         m.V[0xF] = 0x05;
         m.V[1] = 0x02;
     },
     1,
     [](const Machine& m, const Quirks& q, Profile, int) {
         // 5 - 2 needs no borrow, so the flag is 1. Written first it replaces the 5, and 1 - 2
         // wraps to 0xFF.
         EXPECT_EQ(m.V[0xF], q.resultBeforeFlag ? 1 : 0xFF);
     }},
    {"resultBeforeFlag: 8FY6",
     {0x8F16},
     [](Machine& m) {
         m.V[0xF] = 0x05;
         m.V[1] = 0x05;
     },
     1,
     [](const Machine& m, const Quirks& q, Profile, int) {
         // Written first, the flag 1 is itself shifted in place to 0. A shift of v1 would give 2,
         // so the 0 fits only a set that also has the shift quirk.
         EXPECT_EQ(m.V[0xF], q.resultBeforeFlag ? 1 : 0);
     }},
    {"resultBeforeFlag: 8FY7",
     {0x8F17},
     [](Machine& m) {
         m.V[0xF] = 0x02;
         m.V[1] = 0x05;
     },
     1,
     [](const Machine& m, const Quirks& q, Profile, int) {
         // Flag first, the subtraction reads vF as 1 instead of 2: 5 - 1 = 4.
         EXPECT_EQ(m.V[0xF], q.resultBeforeFlag ? 1 : 4);
     }},
    {"resultBeforeFlag: 8FYE",
     {0x8F1E},
     [](Machine& m) {
         m.V[0xF] = 0x81;
         m.V[1] = 0x81;
     },
     1,
     [](const Machine& m, const Quirks& q, Profile, int) {
         EXPECT_EQ(m.V[0xF], q.resultBeforeFlag ? 1 : 2);
     }},
    {"resultBeforeFlag: vF as the operand of 8XF4",
     {0x81F4},
     [](Machine& m) {
         m.V[1] = 0xFF;
         m.V[0xF] = 0x02;
     },
     1,
     [](const Machine& m, const Quirks& q, Profile, int) {
         // Result first, 0xFF + 2 = 0x101 leaves 0x01. Flag first, vF has become 1 and 0xFF + 1 =
         // 0x100 leaves 0x00. Both carry, so vF ends as 1 either way.
         EXPECT_EQ(m.V[1], q.resultBeforeFlag ? 0x01 : 0x00);
         EXPECT_EQ(m.V[0xF], 1);
     }},
    {"keyWaitsForRelease: FX0A while the key is still held",
     {0xF50A, 0x0000},
     [](Machine& m) { m.keys[3] = 1; },
     2,
     [](const Machine& m, const Quirks& q, Profile, int) {
         // Without the wait for release, the first step takes key 3 and the second passes over
         // 0x0000 to 0x204. With it, both steps stay on FX0A.
         EXPECT_EQ(m.pc, q.keyWaitsForRelease ? 0x200u : 0x204u);
         EXPECT_EQ(m.V[5], q.keyWaitsForRelease ? 0 : 3);
     }},
    {"call guard: Tavik alone refuses a call into the interpreter's memory",
     {0x2100},
     [](Machine&) {},
     1,
     [](const Machine& m, const Quirks&, Profile profile, int) {
         EXPECT_EQ(m.halted, profile == Profile::tavik);
         if (profile != Profile::tavik) {
             EXPECT_EQ(m.pc, 0x100u);
             EXPECT_EQ(m.sp, 1);
         }
     }},
};

class QuirkTest : public CoreTest {
  protected:
    // A profile run with a quirk set, and what the trace names it.
    struct Run {
        std::string name;
        Profile profile;
        Quirks quirks;
    };

    // Every quirk case on a fresh machine of each run's profile and quirks, checked against
    // that quirk set.
    void runEveryCase(const std::vector<Run>& runs) {
        for (const Run& info : runs) {
            for (const QuirkCase& c : quirkCases) {
                SCOPED_TRACE(info.name + ": " + c.name);
                SetUp();
                machine.setProfile(info.profile, info.quirks);
                machine.timing = c.steps == 0 ? Timing::realTime : Timing::classic;
                std::uint32_t address = Machine::romStart;
                for (const std::uint16_t opcode : c.program) {
                    place({opcode}, address);
                    address += 2;
                }
                c.prepare(machine);
                const int ran =
                    c.steps == 0 ? runFrame(machine, frameLength) : (step(c.steps), c.steps);
                c.check(machine, info.quirks, info.profile, ran);
            }
        }
    }
};

// Every profile runs every case, with its own sprite edges and with wrapping, which one of
// the rom database's platforms uses.
TEST_F(QuirkTest, EveryProfileRunsEachQuirkAsItsSetSays) {
    std::vector<Run> runs;
    for (const ProfileInfo& info : profiles) {
        runs.push_back({std::string(info.name), info.profile, info.quirks});
        // Changes a copy, so this run differs from the profile's own in the sprite edges alone.
        Quirks wrapping = info.quirks;
        wrapping.spriteEdges = SpriteEdges::wrap;
        runs.push_back({std::string(info.name) + " wrapping", info.profile, wrapping});
    }
    runEveryCase(runs);
}

// A rom may ask for any quirk of the database otherwise than its platform has it: every profile
// of a platform runs every case with each of them turned, the ones its cycle compiles in too.
TEST_F(QuirkTest, EveryProfileRunsEachQuirkTurnedByARomAsTheRomAsks) {
    using Turn = void (*)(Quirks&);
    const std::pair<const char*, Turn> turns[] = {
        {"shift", [](Quirks& q) { q.shift = !q.shift; }},
        {"memoryIncrementByX", [](Quirks& q) { q.memoryIncrementByX = !q.memoryIncrementByX; }},
        {"memoryLeaveIUnchanged",
         [](Quirks& q) { q.memoryLeaveIUnchanged = !q.memoryLeaveIUnchanged; }},
        {"jump", [](Quirks& q) { q.jump = !q.jump; }},
        {"vblank", [](Quirks& q) { q.vblank = !q.vblank; }},
        {"logic", [](Quirks& q) { q.logic = !q.logic; }},
        {"all three of the cycle",
         [](Quirks& q) {
             // Each of these is also turned singly above; here one run has to honour all three at
             // once.
             q.shift = !q.shift;
             q.jump = !q.jump;
             q.logic = !q.logic;
         }},
    };
    std::vector<Run> runs;
    for (const ProfileInfo& info : profiles) {
        // Tavik's machine is no platform of the database: no rom turns its quirks.
        if (info.profile == Profile::tavik) {
            continue;
        }
        for (const auto& [name, turn] : turns) {
            // Each turn starts from the profile's own set, so turns do not add up from run to run.
            Quirks quirks = info.quirks;
            turn(quirks);
            runs.push_back({std::string(info.name) + " " + name + " turned", info.profile, quirks});
        }
    }
    runEveryCase(runs);
}

TEST_F(QuirkTest, TheOldInterpretersKeyWaitCompletesOnTheReleaseWithTheKeySeenHeld) {
    for (const ProfileInfo& info : profiles) {
        if (info.profile == Profile::tavik) {
            continue;
        }
        SCOPED_TRACE(info.name);
        SetUp();
        machine.setProfile(info.profile);
        place({0xF50A, 0x6101});
        step();
        EXPECT_EQ(machine.pc, 0x200u) << "no key held yet";
        machine.keys[7] = 1;
        step(3);
        EXPECT_EQ(machine.pc, 0x200u) << "held, not released";
        machine.keys[2] = 1; // a second key pressed meanwhile does not replace the first
        machine.keys[7] = 0;
        // Key 2 is down at this moment and has the lower number, so a fresh search for a held key
        // could put 2 in V5 instead of 7.
        step();
        EXPECT_EQ(machine.pc, 0x202u);
        EXPECT_EQ(machine.V[5], 7);
        EXPECT_EQ(machine.keyWaitHeld, -1);
        step();
        EXPECT_EQ(machine.V[1], 1);
    }
}

TEST_F(QuirkTest, AResetForgetsAKeySeenHeld) {
    machine.setProfile(Profile::originalChip8);
    place({0xF50A});
    machine.keys[7] = 1;
    step();
    // The key goes up only after the reset. If 7 were still remembered, the next FX0A would take
    // that as its release and move on to 0x202.
    machine.resetMachine(1);
    machine.keys[7] = 0;
    place({0xF50A});
    step();
    EXPECT_EQ(machine.pc, 0x200u);
}

TEST_F(QuirkTest, TheSignatureColumnIsClearedOnlyForTavikSprites) {
    const std::uint8_t signature[8] = {0x6A, 0x02, 0x6B, 0x0C, 0x6C, 0x3F, 0x6D, 0x0C};
    for (const Profile profile : {Profile::tavik, Profile::chip48}) {
        SCOPED_TRACE(profileInfo(profile).name);
        SetUp();
        machine.setProfile(profile);
        std::copy(std::begin(signature), std::end(signature), machine.romSignature);
        machine.display[63 + 64 * 10] = 1;
        spriteAt(63, 0)(machine);
        // Cuts the sprite to one pixel at column 63 of row 0, so the drawing itself does not reach
        // the lit cell on row 10 under either profile.
        machine.memory[0x600] = 0x80;
        place({0xD121});
        step();
        EXPECT_EQ(machine.display[63 + 64 * 10], profile == Profile::tavik ? 0 : 1);
    }
}

TEST_F(QuirkTest, SuperChipSpritesClipInTheLargeModeToo) {
    machine.setProfile(Profile::superChip11);
    machine.hiRes = true;
    // DXY0 draws 16 x 16 pixels from 32 bytes. From (120, 60) just 8 columns and 4 rows fit, so 32
    // pixels stay lit and none may appear at the left or top edge.
    std::uint8_t bytes[32] = {};
    std::fill(std::begin(bytes), std::end(bytes), 0xFF);
    std::copy(std::begin(bytes), std::end(bytes), machine.memory + 0x600);
    machine.I = 0x600;
    machine.V[1] = 120;
    machine.V[2] = 60;
    place({0xD120});
    step();
    std::vector<std::uint32_t> expected;
    for (std::uint32_t row = 60; row < 64; ++row) {
        for (std::uint32_t column = 120; column < 128; ++column) {
            expected.push_back(row * 128 + column);
        }
    }
    EXPECT_EQ(litCells(machine), expected);
}

} // namespace
