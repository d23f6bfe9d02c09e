#include "presentation/display_frame.h"

#include "presentation/corner_text.h"
#include "presentation/renderer.h"

std::uint32_t cellSize = 16;
float displayTop = 128.0f;
GraphicsRect cellRects[Machine::displayCells / 2];

namespace {

struct Mode {
    std::uint32_t columns;
    std::uint32_t rows;
};

Mode modeOf(bool hiRes) {
    return hiRes ? Mode{128, 64} : Mode{64, 32};
}

// The first `count` rectangles of cellRects in the pixel colour, on black, presented.
void drawCells(std::uint32_t count, std::uint32_t color) {
    graphicsBeginScene(device);
    graphicsClear(device);
    graphicsFillRects(device, cellRects, static_cast<int>(count), color);
    drawCornerText();
    graphicsEndScene(device);
    graphicsPresent(device);
}

} // namespace

void updateDisplayGeometry(bool hiRes) {
    Mode mode = modeOf(hiRes);
    cellSize = backBufferWidth / mode.columns;
    displayTop = static_cast<float>(backBufferHeight - cellSize * mode.rows) * 0.5f;
}

std::uint32_t buildCellRects(const Machine& machine) {
    const Mode mode = modeOf(machine.onLargeGrid());
    const int s = static_cast<int>(cellSize);
    // Both modes fill 512 of the 768 rows, so the top lies on a whole pixel.
    const int top = static_cast<int>(displayTop);
    GraphicsRect* out = cellRects;
    for (std::uint32_t r = 0; r < mode.rows; ++r) {
        const std::uint8_t* row = machine.display + r * mode.columns;
        const int y = static_cast<int>(r) * s + top;
        std::uint32_t k = 0;
        while (k < mode.columns) {
            if (row[k] != 1) {
                ++k;
                continue;
            }
            const std::uint32_t start = k;
            while (k < mode.columns && row[k] == 1) {
                ++k;
            }
            *out++ = {static_cast<int>(start) * s, y, static_cast<int>(k - start) * s, s};
        }
    }
    return static_cast<std::uint32_t>(out - cellRects);
}

void renderFrame(const Machine& machine, std::uint32_t color) {
    if (renderFlags->stopRequested.load()) {
        return;
    }
    std::uint32_t count = buildCellRects(machine);
    // An all-dark display presents nothing: the last picture stays, as after 00E0 until the
    // next lit cell is drawn.
    if (count != 0) {
        drawCells(count, color);
    }
}

void showDisplay(const Machine& machine, std::uint32_t color) {
    if (!renderFlags->stopRequested.load()) {
        drawCells(buildCellRects(machine), color);
    }
}
