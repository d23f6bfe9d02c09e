#include "presentation/cell_grid.h"

CellGrid turnGrid(const CellGrid& grid, int quarterTurns, std::uint8_t* out) {
    const int turns = quarterTurns & 3;
    if (turns == 0) {
        return grid;
    }
    const std::uint32_t w = grid.columns;
    const std::uint32_t h = grid.rows;
    const CellGrid turned{out, turns == 2 ? w : h, turns == 2 ? h : w};
    for (std::uint32_t y = 0; y < turned.rows; ++y) {
        for (std::uint32_t x = 0; x < turned.columns; ++x) {
            // The source cell that lands at (x, y): a clockwise quarter turn takes the bottom
            // left corner to the top left.
            std::uint32_t sx = 0;
            std::uint32_t sy = 0;
            switch (turns) {
            case 1:
                sx = y;
                sy = h - 1 - x;
                break;
            case 2:
                sx = w - 1 - x;
                sy = h - 1 - y;
                break;
            default:
                sx = w - 1 - y;
                sy = x;
                break;
            }
            out[y * turned.columns + x] = grid.cells[sy * w + sx];
        }
    }
    return turned;
}
