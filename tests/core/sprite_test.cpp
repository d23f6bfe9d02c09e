// DXYN: the XOR drawing, the collision flag, pixels that run into the next row, the end of the
// buffer, 16 x 16 sprites and the column that two recognised roms get cleared.
#include "tests/core/core_test.h"

#include <algorithm>
#include <cstring>

namespace {

// Places DXYN instructions in a test machine, steps through them and compares the lit display
// cells, VF and the host's count of rendered frames with the expected values. draw stores the
// sprite bytes, points I, V1 and V2 at them and runs one instruction; litCells then turns the
// display into an ascending list of cell numbers, a cell being row * width + column with a width
// of 64 or 128. Mode, quirks and any preset VF have to be in place before the draw. Tests that
// loop over cases call SetUp first in each round, so no display, VF or frame count carries over.
class SpriteTest : public CoreTest {
  protected:
    // Draws with DXYN from V1 = x, V2 = y and the sprite bytes at I = 0x600.
    void draw(std::uint16_t n, int x, int y, std::initializer_list<std::uint8_t> bytes) {
        std::uint32_t address = 0x600;
        for (const std::uint8_t byte : bytes) {
            machine.memory[address++] = byte;
        }
        machine.I = 0x600;
        machine.V[1] = static_cast<std::uint8_t>(x);
        machine.V[2] = static_cast<std::uint8_t>(y);
        // The opcode goes to the current pc rather than to a fixed address, so a second draw in
        // the same test runs right after the first.
        place({static_cast<std::uint16_t>(0xD120 | n)}, machine.pc);
        step();
    }

    std::vector<std::uint32_t> litCells() {
        std::vector<std::uint32_t> cells;
        // The scan covers the whole buffer in either mode, so in 64 x 32 it also finds pixels that
        // landed below row 31.
        for (std::uint32_t cell = 0; cell < Machine::displayCells; ++cell) {
            if (machine.display[cell] != 0) {
                EXPECT_EQ(machine.display[cell], 1) << cell;
                cells.push_back(cell);
            }
        }
        return cells;
    }
};

TEST_F(SpriteTest, DrawingTwiceRestoresTheBufferAndReportsTheCollision) {
    // VF starts at 1 so that the 0 expected after the first draw shows that DXYN cleared it.
    machine.V[0xF] = 1;
    draw(2, 10, 5, {0xC3, 0x18});
    // Row 5 starts at 5 * 64 + 10 = 330, and 0xC3 lights columns 0, 1, 6 and 7 from there. Row 6
    // starts at 394, and 0x18 lights columns 3 and 4, which gives 397 and 398.
    const std::vector<std::uint32_t> drawn = {330, 331, 336, 337, 397, 398};
    EXPECT_EQ(litCells(), drawn);
    EXPECT_EQ(machine.V[0xF], 0);
    draw(2, 10, 5, {0xC3, 0x18});
    EXPECT_TRUE(litCells().empty());
    EXPECT_EQ(machine.V[0xF], 1);
    EXPECT_EQ(host.renderedFrames, 2);
}

TEST_F(SpriteTest, OneCellTurnedOffIsACollisionEvenWhenOthersTurnOn) {
    // 0xF0 covers cells 0 to 3: the XOR turns cell 0 off and the other three on, so VF has to keep
    // the one hit although later pixels of the same row miss.
    machine.display[0] = 1;
    draw(1, 0, 0, {0xF0});
    const std::vector<std::uint32_t> lit = {1, 2, 3};
    EXPECT_EQ(litCells(), lit);
    EXPECT_EQ(machine.V[0xF], 1);
}

TEST_F(SpriteTest, PlacementInBothModes) {
    struct PlacementCase {
        const char* name;
        bool hiRes;
        std::uint16_t n;
        int x;
        int y;
        std::vector<std::uint8_t> bytes;
        std::vector<std::uint32_t> lit;
    };
    // In these cases the position is a plain offset, y * width + x, with no wrap at the right
    // edge. For x = 128 and y = 3 that is 3 * 128 + 128 = 4 * 128 in the high mode, but 3 * 64 +
    // 128 = 5 * 64 in the low one.
    const PlacementCase cases[] = {
        {"right half runs into the row below",
         false,
         1,
         60,
         0,
         {0xFF},
         {60, 61, 62, 63, 64, 65, 66, 67}},
        {"rows below 31 stay in the buffer",
         false,
         5,
         0,
         30,
         {0x80, 0x80, 0x80, 0x80, 0x80},
         {30 * 64, 31 * 64, 32 * 64, 33 * 64, 34 * 64}},
        {"x = 128 in 128 x 64 starts the row below", true, 1, 128, 3, {0x80}, {4 * 128}},
        {"x = 128 in 64 x 32 lands two rows below", false, 1, 128, 3, {0x80}, {5 * 64}},
        {"y = 64 passes in 64 x 32", false, 1, 0, 64, {0x80}, {64 * 64}},
        {"rows use the 128 cell width", true, 2, 127, 0, {0x80, 0xC0}, {127, 255, 256}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh machine and host for each case: the frame count of 1 and the exact list of cells
        // below hold only from a clean start.
        SetUp();
        machine.hiRes = c.hiRes;
        std::memcpy(machine.memory + 0x600, c.bytes.data(), c.bytes.size());
        machine.I = 0x600;
        machine.V[1] = static_cast<std::uint8_t>(c.x);
        machine.V[2] = static_cast<std::uint8_t>(c.y);
        place({static_cast<std::uint16_t>(0xD120 | c.n)});
        step();
        EXPECT_EQ(litCells(), c.lit);
        EXPECT_EQ(host.renderedFrames, 1);
    }
}

TEST_F(SpriteTest, PositionsBeyondTheScreenDrawNothing) {
    // Each position has a coordinate past 128 or past 64, while 128 and 64 themselves are still
    // accepted in other tests here. Cell 129 would lie inside the buffer, so the first case is
    // turned away by its x and not by the end of the buffer.
    const std::pair<int, int> positions[] = {{129, 0}, {0, 65}, {255, 255}};
    for (const auto& [x, y] : positions) {
        SCOPED_TRACE(x * 1000 + y);
        SetUp();
        machine.hiRes = true;
        // An odd value that no draw produces: finding 7 again shows that VF was not even cleared.
        machine.V[0xF] = 7;
        draw(1, x, y, {0xFF});
        EXPECT_TRUE(litCells().empty());
        EXPECT_EQ(machine.V[0xF], 7);
        EXPECT_EQ(host.renderedFrames, 0);
    }
}

TEST_F(SpriteTest, DrawingStopsAtTheEndOfTheBuffer) {
    // Row 62 and 63 are drawn; the first lit pixel of row 64 ends the drawing, collision kept.
    machine.hiRes = true;
    // This cell lies under the sprite's first row. The XOR turns it off, so it is missing from the
    // lit cells and accounts for the collision.
    machine.display[62 * 128 + 4] = 1;
    draw(3, 4, 62, {0x80, 0x80, 0xC0});
    const std::vector<std::uint32_t> lit = {63 * 128 + 4};
    EXPECT_EQ(litCells(), lit);
    EXPECT_EQ(machine.V[0xF], 1);
    EXPECT_EQ(host.renderedFrames, 0);

    // A sprite that starts on row 64 draws nothing but has cleared VF.
    SetUp();
    machine.hiRes = true;
    machine.V[0xF] = 1;
    // The pixel is in column 7 of row 64, cell 64 * 128 + 7 = 8199, past the last cell 8191.
    draw(1, 0, 64, {0x01});
    EXPECT_TRUE(litCells().empty());
    EXPECT_EQ(machine.V[0xF], 0);
    EXPECT_EQ(host.renderedFrames, 0);
}

TEST_F(SpriteTest, ZeroRowsDrawsSixteenBySixteenInEitherMode) {
    for (const bool hiRes : {false, true}) {
        SCOPED_TRACE(hiRes);
        SetUp();
        machine.hiRes = hiRes;
        const std::uint32_t width = hiRes ? 128 : 64;
        std::uint8_t bytes[32] = {};
        bytes[0] = 0x80;  // row 0, column 0
        bytes[1] = 0x01;  // row 0, column 15
        bytes[30] = 0x00; // row 15 left half
        bytes[31] = 0x02; // row 15, column 14
        std::memcpy(machine.memory + 0x600, bytes, sizeof bytes);
        machine.I = 0x600;
        machine.V[1] = 3;
        machine.V[2] = 2;
        place({0xD120});
        step();
        // Each row takes two bytes, the left half first. From x = 3 and y = 2, column 15 of row 0
        // falls on 3 + 15 = 18, and column 14 of row 15 on column 17 of row 17.
        const std::vector<std::uint32_t> lit = {2 * width + 3, 2 * width + 18, 17 * width + 17};
        EXPECT_EQ(litCells(), lit);
    }
}

// A whole 16 x 16 sprite of the variants' drawing, every row and column lit, at the top left and
// over the bottom right corner: clipped it keeps what lies on the screen, wrapped all 256 cells
// reappear at the opposite edges.
TEST_F(SpriteTest, AWholeSixteenBySixteenSpriteIsClippedOrWrappedAtTheEdges) {
    struct EdgeCase {
        const char* name;
        SpriteEdges edges;
        int x;
        int y;
    };
    const EdgeCase cases[] = {
        {"clipped, on the screen", SpriteEdges::clip, 0, 0},
        {"clipped at the corner", SpriteEdges::clip, 120, 56},
        {"wrapped, on the screen", SpriteEdges::wrap, 0, 0},
        {"wrapped at the corner", SpriteEdges::wrap, 120, 56},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Starting from the profile's own quirks and changing the edges alone keeps the clipped
        // and the wrapped cases alike in everything else.
        Quirks quirks = quirksOf(Profile::superChip11);
        quirks.spriteEdges = c.edges;
        machine.setProfile(Profile::superChip11, quirks);
        machine.hiRes = true;
        std::vector<std::uint32_t> expected;
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 16; ++column) {
                const int y = c.y + row;
                const int x = c.x + column;
                // At the corner, 120 and 56 leave 8 columns and 8 rows on the screen, so clipping
                // keeps 64 cells. Wrapping keeps 256, for example x = 120 + 8 = 128 goes to column
                // 0.
                if (c.edges == SpriteEdges::wrap || (y < 64 && x < 128)) {
                    expected.push_back(static_cast<std::uint32_t>(y % 64 * 128 + x % 128));
                }
            }
        }
        // Wrapped cells are produced out of order, column 0 after column 127, while litCells
        // counts upwards.
        std::sort(expected.begin(), expected.end());
        draw(0, c.x, c.y, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                           0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                           0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
        EXPECT_EQ(litCells(), expected);
        EXPECT_EQ(machine.V[0xF], 0);
    }
}

TEST_F(SpriteTest, SpriteRowsWrapToTwelveBitAddresses) {
    machine.memory[0xFFF] = 0x80;
    machine.memory[0x000] = 0x40;
    // Row 0 is read from 0xFFF and row 1 from 0x000. 0x40 is column 1, so the second row lights
    // cell 64 + 1 = 65.
    machine.I = 0xFFF;
    machine.V[1] = 0;
    machine.V[2] = 0;
    place({0xD122});
    step();
    const std::vector<std::uint32_t> lit = {0, 65};
    EXPECT_EQ(litCells(), lit);

    SetUp();
    machine.memory[0xFFF] = 0x80;
    machine.memory[0x000] = 0x01;
    machine.I = 0x1FFF;
    place({0xD120});
    step();
    const std::vector<std::uint32_t> wideLit = {0, 15};
    EXPECT_EQ(litCells(), wideLit);
}

TEST_F(SpriteTest, NothingIsDrawnWhileHalted) {
    machine.halted = true;
    // The preset 5 must survive, since a halted machine doesn't run the instruction that would
    // clear VF.
    machine.V[0xF] = 5;
    draw(1, 0, 0, {0xFF});
    EXPECT_TRUE(litCells().empty());
    EXPECT_EQ(machine.V[0xF], 5);
    EXPECT_EQ(host.renderedFrames, 0);
}

TEST_F(SpriteTest, RecognisedRomsGetTheirColumnCleared) {
    const std::uint8_t first[8] = {0x6A, 0x02, 0x6B, 0x0C, 0x6C, 0x3F, 0x6D, 0x0C};
    const std::uint8_t second[8] = {0x22, 0xFC, 0x6B, 0x0C, 0x6C, 0x3F, 0x6D, 0x0C};
    // Differs from the first signature in its last byte alone, so a match on fewer than eight
    // bytes would show up here.
    const std::uint8_t other[8] = {0x6A, 0x02, 0x6B, 0x0C, 0x6C, 0x3F, 0x6D, 0x0D};
    struct ColumnCase {
        const char* name;
        const std::uint8_t* signature;
        bool hiRes;
        int x;
        int cleared; // -1: nothing cleared
    };
    const ColumnCase cases[] = {
        {"first rom, x = 2", first, false, 2, 2},
        {"first rom, x = 63", first, false, 63, 63},
        {"first rom, x = 3", first, false, 3, -1},
        {"first rom, x = 0", first, false, 0, -1},
        {"second rom, x = 0", second, false, 0, 0},
        {"second rom, x = 63", second, false, 63, 63},
        {"second rom, x = 2", second, false, 2, -1},
        {"64 x 32 column in 128 x 64 mode", first, true, 2, 2},
        {"other rom", other, false, 2, -1},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::memcpy(machine.romSignature, c.signature, 8);
        machine.hiRes = c.hiRes;
        std::fill(std::begin(machine.display), std::end(machine.display), 1);
        // A sprite without lit pixels: only the column clear can change the buffer.
        draw(1, c.x, 40, {0x00});
        for (std::uint32_t cell = 0; cell < Machine::displayCells; ++cell) {
            // The cleared column is counted in rows of 64 over the first 2048 cells, whatever the
            // mode. With 128 cells to a row, x = 2 therefore clears columns 2 and 66 of the top 16
            // rows.
            const bool inColumn = c.cleared >= 0 && cell < 64 * 32 &&
                                  cell % 64 == static_cast<std::uint32_t>(c.cleared);
            // ASSERT leaves the test at the first wrong cell instead of reporting up to 8192 of
            // them.
            ASSERT_EQ(machine.display[cell], inColumn ? 0 : 1) << cell;
        }
        EXPECT_EQ(machine.V[0xF], 0);
        EXPECT_EQ(host.renderedFrames, 1);
    }
}

} // namespace
