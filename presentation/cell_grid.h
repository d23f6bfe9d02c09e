#pragma once

#include <cstdint>

// A display's cells as a grid, row by row, one colour index a cell; and the same grid turned,
// for a rom whose picture is meant to be seen on its side or upside down.
struct CellGrid {
    const std::uint8_t* cells;
    std::uint32_t columns;
    std::uint32_t rows;
};

// `grid` turned clockwise by `quarterTurns` quarter turns (0-3): written into `out`, which has
// room for all of its cells, and returned; unturned, the grid itself, nothing written. A
// quarter or three quarters of a turn swap the columns and the rows.
CellGrid turnGrid(const CellGrid& grid, int quarterTurns, std::uint8_t* out);
