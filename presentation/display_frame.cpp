#include "presentation/display_frame.h"

#include "presentation/backdrop.h"
#include "presentation/cell_grid.h"
#include "presentation/cell_picture.h"
#include "presentation/corner_text.h"
#include "presentation/display_geometry.h"
#include "presentation/display_surround.h"
#include "presentation/renderer.h"

#include <algorithm>

namespace {

// A display laid out as `machine`'s, as the screen shows it: turned where the rom asks, into
// `turned` (room for Machine::displayCells) when it is turned.
CellGrid shownGrid(const Machine& machine, const std::uint8_t* display, std::uint8_t* turned) {
    return turnGrid({display, machine.gridColumns(), machine.gridRows()}, displayQuarterTurns,
                    turned);
}

} // namespace

DisplayPicture paintDisplay(const Machine& machine, const std::uint8_t* cells,
                            const Palette& palette, std::uint32_t* out) {
    std::uint8_t turned[Machine::displayCells];
    const CellGrid grid = shownGrid(machine, cells, turned);
    const bool lit = paintCells(grid, palette, profileInfo(machine.profile).xoChip, out);
    return {static_cast<int>(grid.columns), static_cast<int>(grid.rows), lit};
}

void presentDisplayPicture(const Machine& machine, const std::uint32_t* picture, int columns,
                           int rows, const DisplaySurround& surround) {
    graphicsBeginScene(device);
    graphicsClear(device);
    fillBackdrop(machine, surround.backdrop);
    // Both modes fill 512 of the 768 rows, or turned all 768 rows and 384 of the 1024 columns,
    // so the top and the left lie on whole pixels.
    const GraphicsRect area{static_cast<int>(displayLeft), static_cast<int>(displayTop),
                            static_cast<int>(cellSize) * columns,
                            static_cast<int>(cellSize) * rows};
    graphicsDrawPicture(device, picture, columns, rows, area);
    surround.cornerText.draw();
    surround.notice.draw();
    graphicsEndScene(device);
    graphicsPresent(device);
}

namespace {

// The cells of `display` (the machine's own or a picture laid out as it) in the machine's mode
// and the palette's colours, presented; an all-dark display only when `presentWhenDark`.
void drawDisplay(const Machine& machine, const std::uint8_t* display, const Palette& palette,
                 const DisplaySurround& surround, bool presentWhenDark) {
    if (renderFlags->stopRequested.load()) {
        return;
    }
    std::uint32_t picture[Machine::displayCells];
    const DisplayPicture painted = paintDisplay(machine, display, palette, picture);
    if (!presentWhenDark && !painted.lit) {
        return;
    }
    presentDisplayPicture(machine, picture, painted.columns, painted.rows, surround);
}

} // namespace

void renderFrame(const Machine& machine, const Palette& palette, const DisplaySurround& surround) {
    // An all-dark display presents nothing: the last picture stays, as after 00E0 until the
    // next lit cell is drawn.
    drawDisplay(machine, machine.display, palette, surround, false);
}

void renderPicture(const Machine& machine, const std::uint8_t* picture, const Palette& palette,
                   const DisplaySurround& surround) {
    drawDisplay(machine, picture, palette, surround, false);
}

void showDisplay(const Machine& machine, const Palette& palette, const DisplaySurround& surround) {
    drawDisplay(machine, machine.display, palette, surround, true);
}
