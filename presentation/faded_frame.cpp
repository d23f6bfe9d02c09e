#include "presentation/faded_frame.h"

#include "presentation/backdrop.h"
#include "presentation/cell_grid.h"
#include "presentation/corner_text.h"
#include "presentation/display_frame.h"
#include "presentation/renderer.h"

#include <array>

namespace {

// A cell's shade, colour index and glow in one byte, so that runs of one shade are runs of
// equal bytes: 0 for a dark cell, else 1 + (glow - 1) * 3 + (colour - 1), up to 12.
constexpr std::uint8_t shadeCount = fullGlow * 3 + 1;

std::uint8_t shadeOf(PhosphorCell cell) {
    if (cell.glow == 0 || cell.color == 0 || cell.color > 3) {
        return 0;
    }
    return static_cast<std::uint8_t>(1 + (cell.glow - 1) * 3 + (cell.color - 1));
}

std::uint32_t shadeColor(std::uint8_t shade, const Palette& shown) {
    const int glow = (shade - 1) / 3 + 1;
    const int color = (shade - 1) % 3 + 1;
    return phosphorColor(shown[0], shown[color], static_cast<std::uint8_t>(glow));
}

// Fills each run of adjacent cells of one shade in `grid`, one shade after another.
void fillShades(const CellGrid& grid, const Palette& shown) {
    const int s = static_cast<int>(cellSize);
    const int left = static_cast<int>(displayLeft);
    const int top = static_cast<int>(displayTop);
    for (std::uint8_t shade = 1; shade < shadeCount; ++shade) {
        int count = 0;
        for (std::uint32_t r = 0; r < grid.rows; ++r) {
            const std::uint8_t* row = grid.cells + r * grid.columns;
            std::uint32_t k = 0;
            while (k < grid.columns) {
                if (row[k] != shade) {
                    ++k;
                    continue;
                }
                const std::uint32_t start = k;
                while (k < grid.columns && row[k] == shade) {
                    ++k;
                }
                cellRects[count++] =
                    GraphicsRect{left + static_cast<int>(start) * s, top + static_cast<int>(r) * s,
                                 static_cast<int>(k - start) * s, s};
            }
        }
        if (count != 0) {
            graphicsFillRects(device, cellRects, count, shadeColor(shade, shown));
        }
    }
}

} // namespace

void renderFadedPicture(const Machine& machine, const PhosphorFade& fade, const Palette& palette) {
    if (renderFlags->stopRequested.load()) {
        return;
    }
    static std::uint8_t shades[Machine::displayCells];
    static std::uint8_t turned[Machine::displayCells];
    const std::size_t cells = std::size_t{machine.gridColumns()} * machine.gridRows();
    for (std::size_t i = 0; i < cells; ++i) {
        shades[i] = shadeOf(fade.cell(i));
    }
    const CellGrid grid =
        turnGrid({shades, machine.gridColumns(), machine.gridRows()}, displayQuarterTurns, turned);
    const Palette shown = cellPalette(machine, palette);
    graphicsBeginScene(device);
    graphicsClear(device);
    fillBackdrop(machine);
    // The cleared screen is black: the display area is filled only for another colour.
    if (shown[0] != 0xFF000000) {
        const GraphicsRect area{static_cast<int>(displayLeft), static_cast<int>(displayTop),
                                static_cast<int>(cellSize * grid.columns),
                                static_cast<int>(cellSize * grid.rows)};
        graphicsFillRects(device, &area, 1, shown[0]);
    }
    fillShades(grid, shown);
    drawCornerText();
    graphicsEndScene(device);
    graphicsPresent(device);
}
