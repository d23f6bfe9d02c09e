#include "presentation/display_frame.h"

#include "presentation/backdrop.h"
#include "presentation/cell_grid.h"
#include "presentation/corner_text.h"
#include "presentation/renderer.h"

#include <algorithm>

std::uint32_t cellSize = 16;
float displayTop = 128.0f;
float displayLeft = 0.0f;
int displayQuarterTurns = 0;
GraphicsRect cellRects[Machine::displayCells / 2];
GraphicsRect planeRects[2][Machine::displayCells / 2];

namespace {

// What a machine with one plane shows behind its cells; the cleared screen looks the same, so
// the display area is filled only for another colour.
constexpr std::uint32_t black = 0xFF000000;

struct Mode {
    std::uint32_t columns;
    std::uint32_t rows;
};

// The grid as the screen shows it: on its side for a quarter turn either way.
Mode modeOf(bool hiRes) {
    const Mode mode = hiRes ? Mode{128, 64} : Mode{64, 32};
    return (displayQuarterTurns & 1) != 0 ? Mode{mode.rows, mode.columns} : mode;
}

// A display laid out as `machine`'s, as the screen shows it: turned where the rom asks.
CellGrid shownGrid(const Machine& machine, const std::uint8_t* display) {
    static std::uint8_t turned[Machine::displayCells];
    return turnGrid({display, machine.gridColumns(), machine.gridRows()}, displayQuarterTurns,
                    turned);
}

} // namespace

void updateDisplayGeometry(bool hiRes) {
    Mode mode = modeOf(hiRes);
    // Square cells as large as fit, the picture centred.
    cellSize = std::min(backBufferWidth / mode.columns, backBufferHeight / mode.rows);
    displayTop = static_cast<float>(backBufferHeight - cellSize * mode.rows) * 0.5f;
    displayLeft = static_cast<float>(backBufferWidth - cellSize * mode.columns) * 0.5f;
}

namespace {

// Calls `emit(value, rect)` for every run of adjacent cells of one value that `wanted(value)`
// accepts in `grid`, placed by `at`, cell row by cell row and left to right.
template <typename Wanted, typename Emit>
void forEachRun(const CellGrid& grid, const CellPlacement& at, Wanted wanted, Emit emit) {
    const int s = at.cell;
    for (std::uint32_t r = 0; r < grid.rows; ++r) {
        const std::uint8_t* row = grid.cells + r * grid.columns;
        const int y = static_cast<int>(r) * s + at.top;
        std::uint32_t k = 0;
        while (k < grid.columns) {
            const std::uint8_t value = row[k];
            if (!wanted(value)) {
                ++k;
                continue;
            }
            const std::uint32_t start = k;
            while (k < grid.columns && row[k] == value) {
                ++k;
            }
            emit(value, GraphicsRect{static_cast<int>(start) * s + at.left, y,
                                     static_cast<int>(k - start) * s, s});
        }
    }
}

bool hasTwoPlanes(const Machine& machine) {
    return profileInfo(machine.profile).xoChip;
}

} // namespace

std::array<std::uint32_t, 3> buildCellRuns(const CellGrid& grid, const CellPlacement& at,
                                           bool twoPlanes) {
    std::array<std::uint32_t, 3> counts{};
    GraphicsRect* const lists[3] = {cellRects, planeRects[0], planeRects[1]};
    const std::uint8_t highest = twoPlanes ? 3 : 1;
    forEachRun(
        grid, at, [highest](std::uint8_t value) { return value >= 1 && value <= highest; },
        [&](std::uint8_t value, const GraphicsRect& rect) {
            lists[value - 1][counts[value - 1]++] = rect;
        });
    return counts;
}

void fillCellRuns(const std::array<std::uint32_t, 3>& counts, const Palette& palette) {
    const GraphicsRect* const lists[3] = {cellRects, planeRects[0], planeRects[1]};
    for (std::size_t index = 0; index < 3; ++index) {
        if (counts[index] != 0) {
            graphicsFillRects(device, lists[index], static_cast<int>(counts[index]),
                              palette[index + 1]);
        }
    }
}

Palette cellPalette(const Machine& machine, const Palette& palette) {
    if (hasTwoPlanes(machine)) {
        return palette;
    }
    return {black, palette[1], palette[2], palette[3]};
}

std::array<std::uint32_t, 3> buildDisplayRuns(const Machine& machine, const std::uint8_t* cells) {
    // Both modes fill 512 of the 768 rows, or turned all 768 rows and 384 of the 1024 columns,
    // so the top and the left lie on whole pixels.
    const CellPlacement at{static_cast<int>(displayLeft), static_cast<int>(displayTop),
                           static_cast<int>(cellSize)};
    return buildCellRuns(shownGrid(machine, cells), at, hasTwoPlanes(machine));
}

namespace {

// The cells of `display` (the machine's own or a picture laid out as it) in the machine's mode
// and the palette's colours, presented; an all-dark display only when `presentWhenDark`. A
// machine with two planes (XO-CHIP) has its display area filled with the background's colour,
// every other one is drawn on black.
void drawDisplay(const Machine& machine, const std::uint8_t* display, const Palette& palette,
                 bool presentWhenDark) {
    if (renderFlags->stopRequested.load()) {
        return;
    }
    const std::array<std::uint32_t, 3> counts = buildDisplayRuns(machine, display);
    if (!presentWhenDark && counts[0] + counts[1] + counts[2] == 0) {
        return;
    }
    graphicsBeginScene(device);
    graphicsClear(device);
    fillBackdrop(machine);
    const Palette shown = cellPalette(machine, palette);
    if (shown[0] != black) {
        const Mode mode = modeOf(machine.onLargeGrid());
        const GraphicsRect area{static_cast<int>(displayLeft), static_cast<int>(displayTop),
                                static_cast<int>(cellSize * mode.columns),
                                static_cast<int>(cellSize * mode.rows)};
        graphicsFillRects(device, &area, 1, shown[0]);
    }
    fillCellRuns(counts, shown);
    drawCornerText();
    graphicsEndScene(device);
    graphicsPresent(device);
}

} // namespace

void renderFrame(const Machine& machine, const Palette& palette) {
    // An all-dark display presents nothing: the last picture stays, as after 00E0 until the
    // next lit cell is drawn.
    drawDisplay(machine, machine.display, palette, false);
}

void renderPicture(const Machine& machine, const std::uint8_t* picture, const Palette& palette) {
    drawDisplay(machine, picture, palette, false);
}

void showDisplay(const Machine& machine, const Palette& palette) {
    drawDisplay(machine, machine.display, palette, true);
}
