#include "presentation/cell_picture.h"

bool paintCells(const CellGrid& grid, const Palette& palette, bool twoPlanes, std::uint32_t* out) {
    // The colour of each of the 256 values a cell may hold: every value but those of the planes
    // shows the background.
    std::uint32_t colourOf[256];
    for (std::uint32_t& colour : colourOf) {
        colour = palette[0];
    }
    const int highest = twoPlanes ? 3 : 1;
    for (int value = 1; value <= highest; ++value) {
        colourOf[value] = palette[static_cast<std::size_t>(value)];
    }
    std::uint8_t lit = 0;
    const std::uint32_t cells = grid.columns * grid.rows;
    for (std::uint32_t i = 0; i < cells; ++i) {
        const std::uint8_t value = grid.cells[i];
        out[i] = colourOf[value];
        lit |= static_cast<std::uint8_t>(value >= 1 && value <= highest);
    }
    return lit != 0;
}
