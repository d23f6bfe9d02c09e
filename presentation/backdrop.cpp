/*
 * Frames the rom's display with one colour by filling up to four rectangles between the display
 * area and the edges of the back buffer.
 */
#include "presentation/backdrop.h"

#include "platform/graphics/graphics.h"

void fillBackdrop(const ScreenState& screen, const Machine& machine, std::uint32_t color) {
    if (color == blackBackdrop) {
        return;
    }
    const DisplayGeometry& geometry = screen.geometry;
    const bool onItsSide = (geometry.quarterTurns & 1) != 0;
    // An odd number of quarter turns swaps the sides: a 64 x 32 grid turned once is 32 cells wide
    // and 64 high, so at 12 pixels a cell it covers 384 x 768.
    const auto columns = static_cast<int>(onItsSide ? machine.gridRows() : machine.gridColumns());
    const auto rows = static_cast<int>(onItsSide ? machine.gridColumns() : machine.gridRows());
    const int left = static_cast<int>(geometry.left);
    const int top = static_cast<int>(geometry.top);
    const int right = left + columns * static_cast<int>(geometry.cellSize);
    const int bottom = top + rows * static_cast<int>(geometry.cellSize);
    // Above, below, left and right of the display area.
    const GraphicsRect around[] = {{0, 0, backBufferWidth, top},
                                   {0, bottom, backBufferWidth, backBufferHeight - bottom},
                                   {0, top, left, bottom - top},
                                   {right, top, backBufferWidth - right, bottom - top}};
    for (const GraphicsRect& strip : around) {
        // A display as high as the back buffer leaves the top and bottom strips with height 0, and
        // they are skipped.
        if (strip.width > 0 && strip.height > 0) {
            graphicsFillRects(screen.renderer.device, &strip, 1, color);
        }
    }
}
