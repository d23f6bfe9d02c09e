#include "core/program.h"
#include "core/settings.h"
#include "presentation/renderer.h"

std::uint32_t cellSize = 16;
float displayTop = 128.0f;
CellVertex cellVertices[Machine::displayCells * 6];

namespace {

struct Mode {
    std::uint32_t columns;
    std::uint32_t rows;
};

Mode currentMode() {
    return machine.hiRes ? Mode{128, 64} : Mode{64, 32};
}

} // namespace

void updateDisplayGeometry() {
    Mode mode = currentMode();
    cellSize = backBufferWidth / mode.columns;
    displayTop = static_cast<float>(backBufferHeight - cellSize * mode.rows) * 0.5f;
}

std::uint32_t buildCellVertices() {
    const Mode mode = currentMode();
    const std::uint32_t s = cellSize;
    const float t = displayTop;
    const std::uint32_t color = settings.pixelColor;
    CellVertex* out = cellVertices;
    for (std::uint32_t r = 0; r < mode.rows; ++r) {
        const std::uint8_t* row = machine.display + r * mode.columns;
        const float y0 = static_cast<float>(r * s) + t;
        const float y1 = static_cast<float>((r + 1) * s) + t;
        for (std::uint32_t k = 0; k < mode.columns; ++k) {
            if (row[k] != 1) {
                continue;
            }
            const float x0 = static_cast<float>(k * s);
            const float x1 = static_cast<float>((k + 1) * s);
            // Two clockwise triangles: top-left, top-right, bottom-left and top-right,
            // bottom-right, bottom-left.
            *out++ = {x0, y0, 1.0f, 1.0f, color};
            *out++ = {x1, y0, 1.0f, 1.0f, color};
            *out++ = {x0, y1, 1.0f, 1.0f, color};
            *out++ = {x1, y0, 1.0f, 1.0f, color};
            *out++ = {x1, y1, 1.0f, 1.0f, color};
            *out++ = {x0, y1, 1.0f, 1.0f, color};
        }
    }
    return static_cast<std::uint32_t>(out - cellVertices);
}

void renderFrame() {
    if (appState.stopRequested.load()) {
        return;
    }
    std::uint32_t count = buildCellVertices();
    // An all-dark display presents nothing: the last picture stays, as after 00E0 until the
    // next lit cell is drawn.
    if (count == 0) {
        return;
    }
    graphicsBeginScene(device);
    graphicsClear(device);
    graphicsDrawTriangles(device, cellVertices, static_cast<int>(count));
    graphicsEndScene(device);
    graphicsPresent(device);
}
