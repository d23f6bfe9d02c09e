// A display grid turned by each quarter turn.
#include "presentation/cell_grid.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A 3 x 2 grid whose cells are all different:
//   1 2 3
//   4 5 6
constexpr std::uint8_t cells[] = {1, 2, 3, 4, 5, 6};

TEST(CellGrid, EachQuarterTurnTurnsClockwise) {
    const struct {
        int quarterTurns;
        std::uint32_t columns;
        std::uint32_t rows;
        std::vector<std::uint8_t> turned;
    } cases[] = {
        {0, 3, 2, {1, 2, 3, 4, 5, 6}},
        {1, 2, 3, {4, 1, 5, 2, 6, 3}},
        {2, 3, 2, {6, 5, 4, 3, 2, 1}},
        {3, 2, 3, {3, 6, 2, 5, 1, 4}},
        // Whole turns come back to the start.
        {4, 3, 2, {1, 2, 3, 4, 5, 6}},
        {5, 2, 3, {4, 1, 5, 2, 6, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quarterTurns);
        std::uint8_t out[6] = {};
        const CellGrid grid = turnGrid({cells, 3, 2}, c.quarterTurns, out);
        EXPECT_EQ(grid.columns, c.columns);
        EXPECT_EQ(grid.rows, c.rows);
        EXPECT_EQ(std::vector<std::uint8_t>(grid.cells, grid.cells + 6), c.turned);
    }
}

TEST(CellGrid, AnUnturnedGridIsTheGridItself) {
    std::uint8_t out[6] = {};
    EXPECT_EQ(turnGrid({cells, 3, 2}, 0, out).cells, cells);
    EXPECT_EQ(out[0], 0);
}

} // namespace
