#include "presentation/display_frame.h"

#include "presentation/backdrop.h"
#include "presentation/cell_grid.h"
#include "presentation/cell_picture.h"
#include "presentation/corner_text.h"
#include "presentation/display_surround.h"

#include <algorithm>

namespace {

// A display laid out as `machine`'s, as the screen shows it: turned where the rom asks, into
// `turned` (room for Machine::displayCells) when it is turned.
CellGrid shownGrid(const Machine& machine, const std::uint8_t* display, int quarterTurns,
                   std::uint8_t* turned) {
    return turnGrid({display, machine.gridColumns(), machine.gridRows()}, quarterTurns, turned);
}

} // namespace

DisplayPicture paintDisplay(const Machine& machine, const std::uint8_t* cells,
                            const Palette& palette, int quarterTurns, std::uint32_t* out) {
    std::uint8_t turned[Machine::displayCells];
    const CellGrid grid = shownGrid(machine, cells, quarterTurns, turned);
    const bool lit = paintCells(grid, palette, profileInfo(machine.profile).xoChip, out);
    return {static_cast<int>(grid.columns), static_cast<int>(grid.rows), lit};
}

void presentDisplayPicture(const ScreenState& screen, const Machine& machine,
                           const std::uint32_t* picture, int columns, int rows,
                           const DisplaySurround& surround) {
    GraphicsDevice* device = screen.renderer.device;
    const DisplayGeometry& geometry = screen.geometry;
    graphicsBeginScene(device);
    graphicsClear(device);
    fillBackdrop(screen, machine, surround.backdrop);
    // Both modes fill 512 of the 768 rows, or turned all 768 rows and 384 of the 1024 columns,
    // so the top and the left lie on whole pixels.
    const GraphicsRect area{static_cast<int>(geometry.left), static_cast<int>(geometry.top),
                            static_cast<int>(geometry.cellSize) * columns,
                            static_cast<int>(geometry.cellSize) * rows};
    graphicsDrawPicture(device, picture, columns, rows, area);
    surround.cornerText.draw(screen.renderer);
    surround.notice.draw(screen.renderer);
    graphicsEndScene(device);
    graphicsPresent(device);
}

namespace {

// The cells of `display` (the machine's own or a picture laid out as it) in the machine's mode
// and the palette's colours, presented; an all-dark display only when `presentWhenDark`.
void drawDisplay(const ScreenState& screen, const Machine& machine, const std::uint8_t* display,
                 const Palette& palette, const DisplaySurround& surround, bool presentWhenDark) {
    if (screen.renderer.stopRequested()) {
        return;
    }
    std::uint32_t picture[Machine::displayCells];
    const DisplayPicture painted =
        paintDisplay(machine, display, palette, screen.geometry.quarterTurns, picture);
    if (!presentWhenDark && !painted.lit) {
        return;
    }
    presentDisplayPicture(screen, machine, picture, painted.columns, painted.rows, surround);
}

} // namespace

void renderFrame(const ScreenState& screen, const Machine& machine, const Palette& palette,
                 const DisplaySurround& surround) {
    // An all-dark display presents nothing: the last picture stays, as after 00E0 until the
    // next lit cell is drawn.
    drawDisplay(screen, machine, machine.display, palette, surround, false);
}

void renderPicture(const ScreenState& screen, const Machine& machine, const std::uint8_t* picture,
                   const Palette& palette, const DisplaySurround& surround) {
    drawDisplay(screen, machine, picture, palette, surround, false);
}

void showDisplay(const ScreenState& screen, const Machine& machine, const Palette& palette,
                 const DisplaySurround& surround) {
    drawDisplay(screen, machine, machine.display, palette, surround, true);
}
