/*
 * Draws a fading display by packing each cell's colour and glow into one byte, turning that grid
 * as the screen is turned, and looking each byte up in a table of mixed colours. The finished
 * pixels go to presentDisplayPicture.
 */
#include "presentation/faded_frame.h"

#include "presentation/cell_grid.h"
#include "presentation/display_frame.h"

namespace {

// A cell's shade, colour index and glow in one byte, so that the picture is turned as any grid
// of cells is: 0 for a dark cell, else 1 + (glow - 1) * 3 + (colour - 1), up to 12.
constexpr std::uint8_t shadeCount = fullGlow * 3 + 1;

std::uint8_t shadeOf(PhosphorCell cell) {
    // A colour outside 1-3 would take the code of another glow, so it counts as dark. The glow
    // must not exceed fullGlow, because the result indexes colorOf.
    if (cell.glow == 0 || cell.color == 0 || cell.color > 3) {
        return 0;
    }
    return static_cast<std::uint8_t>(1 + (cell.glow - 1) * 3 + (cell.color - 1));
}

} // namespace

void renderFadedPicture(const ScreenState& screen, const Machine& machine, const PhosphorFade& fade,
                        const Palette& palette, const DisplaySurround& surround) {
    if (screen.renderer.stopRequested()) {
        return;
    }
    std::uint8_t shades[Machine::displayCells];
    std::uint8_t turned[Machine::displayCells];
    std::uint32_t picture[Machine::displayCells];
    const std::size_t cells = std::size_t{machine.gridColumns()} * machine.gridRows();
    for (std::size_t i = 0; i < cells; ++i) {
        shades[i] = shadeOf(fade.cell(i));
    }
    const CellGrid grid = turnGrid({shades, machine.gridColumns(), machine.gridRows()},
                                   screen.geometry.quarterTurns, turned);
    // Mixing once per shade spares a mix for each cell.
    std::uint32_t colorOf[shadeCount];
    colorOf[0] = palette[0];
    for (std::uint8_t shade = 1; shade < shadeCount; ++shade) {
        // Undoes shadeOf: glow 2 with colour 3 was packed as 1 + 3 + 2 = 6, and 6 gives back 5 / 3
        // + 1 = 2 and 5 % 3 + 1 = 3.
        const int glow = (shade - 1) / 3 + 1;
        const int color = (shade - 1) % 3 + 1;
        colorOf[shade] = phosphorColor(palette[0], palette[static_cast<std::size_t>(color)],
                                       static_cast<std::uint8_t>(glow));
    }
    for (std::size_t i = 0; i < cells; ++i) {
        picture[i] = colorOf[grid.cells[i]];
    }
    presentDisplayPicture(screen, machine, picture, static_cast<int>(grid.columns),
                          static_cast<int>(grid.rows), surround);
}
