// The three scrolls in both modes: what moves where, what falls off and what is uncovered.
#include "tests/core/core_test.h"

namespace {

// Each case lights a few cells, runs one scroll opcode and compares the entire display buffer with
// the cells expected to be lit, so a stray cell fails the test as much as a missing one. Rows and
// columns become buffer indices with the width of the mode under test, 64 or 128.
class ScrollTest : public CoreTest {};

struct Cell {
    std::uint32_t row;
    std::uint32_t column;
};

struct ScrollCase {
    const char* name;
    bool hiRes;
    std::uint16_t opcode;
    std::vector<Cell> before;
    std::vector<Cell> after;
};

TEST_F(ScrollTest, ScrollsMoveLitCellsAndDropThoseThatLeave) {
    // In 64 x 32 the scrolls work on the whole buffer, which is 128 rows at that width. Row 30
    // therefore moves down to 33 instead of vanishing, and row 127 is the one that drops out.
    const ScrollCase cases[] = {
        {"00C0 leaves the buffer", false, 0x00C0, {{0, 0}, {31, 63}}, {{0, 0}, {31, 63}}},
        {"00C3 in 64 x 32 moves 3 rows of 64",
         false,
         0x00C3,
         {{0, 5}, {30, 63}, {127, 1}},
         {{3, 5}, {33, 63}}},
        {"00C3 in 128 x 64 moves 3 rows of 128",
         true,
         0x00C3,
         {{0, 5}, {60, 127}, {61, 0}},
         {{3, 5}, {63, 127}}},
        {"00CF moves 15 rows", true, 0x00CF, {{0, 0}, {48, 9}, {49, 0}}, {{15, 0}, {63, 9}}},
        {"00FB in 64 x 32 moves 2 right",
         false,
         0x00FB,
         {{0, 0}, {0, 61}, {0, 62}, {100, 63}},
         {{0, 2}, {0, 63}}},
        {"00FB in 128 x 64 moves 4 right",
         true,
         0x00FB,
         {{0, 0}, {10, 123}, {10, 124}, {63, 127}},
         {{0, 4}, {10, 127}}},
        {"00FC in 128 x 64 moves 4 left",
         true,
         0x00FC,
         {{0, 3}, {0, 4}, {5, 127}, {63, 4}},
         {{0, 0}, {5, 123}, {63, 0}}},
        {"00FC in 64 x 32 moves 2 left",
         false,
         0x00FC,
         {{0, 1}, {0, 2}, {127, 63}},
         {{0, 0}, {127, 61}}},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Darkens the cells left by the previous case.
        SetUp();
        machine.hiRes = c.hiRes;
        const std::uint32_t width = c.hiRes ? 128 : 64;
        for (const Cell& cell : c.before) {
            // In the narrow mode row 30, column 63 is index 30 * 64 + 63 = 1983.
            machine.display[cell.row * width + cell.column] = 1;
        }
        place({c.opcode});
        step();
        std::vector<std::uint8_t> expected(Machine::displayCells, 0);
        for (const Cell& cell : c.after) {
            expected[cell.row * width + cell.column] = 1;
        }
        EXPECT_EQ(std::vector<std::uint8_t>(std::begin(machine.display), std::end(machine.display)),
                  expected);
        // One frame is rendered per scroll, even for 00C0, which moves nothing.
        EXPECT_EQ(host.renderedFrames, 1);
    }
}

} // namespace
