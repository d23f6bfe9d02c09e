#include "presentation/backdrop.h"

#include "platform/graphics/graphics.h"
#include "presentation/display_geometry.h"
#include "presentation/renderer.h"

void fillBackdrop(const Machine& machine, std::uint32_t color) {
    if (color == blackBackdrop) {
        return;
    }
    const bool onItsSide = (displayQuarterTurns & 1) != 0;
    const auto columns = static_cast<int>(onItsSide ? machine.gridRows() : machine.gridColumns());
    const auto rows = static_cast<int>(onItsSide ? machine.gridColumns() : machine.gridRows());
    const int left = static_cast<int>(displayLeft);
    const int top = static_cast<int>(displayTop);
    const int right = left + columns * static_cast<int>(cellSize);
    const int bottom = top + rows * static_cast<int>(cellSize);
    // Above, below, left and right of the display area.
    const GraphicsRect around[] = {{0, 0, backBufferWidth, top},
                                   {0, bottom, backBufferWidth, backBufferHeight - bottom},
                                   {0, top, left, bottom - top},
                                   {right, top, backBufferWidth - right, bottom - top}};
    for (const GraphicsRect& strip : around) {
        if (strip.width > 0 && strip.height > 0) {
            graphicsFillRects(device, &strip, 1, color);
        }
    }
}
