#include "presentation/display_geometry.h"

#include "platform/graphics/graphics.h"

#include <algorithm>

namespace {

struct Mode {
    std::uint32_t columns;
    std::uint32_t rows;
};

// The grid as the screen shows it: on its side for a quarter turn either way.
Mode modeOf(bool hiRes, int quarterTurns) {
    const Mode mode = hiRes ? Mode{128, 64} : Mode{64, 32};
    return (quarterTurns & 1) != 0 ? Mode{mode.rows, mode.columns} : mode;
}

} // namespace

void updateDisplayGeometry(DisplayGeometry& geometry, bool hiRes) {
    Mode mode = modeOf(hiRes, geometry.quarterTurns);
    // Square cells as large as fit, the picture centred.
    geometry.cellSize = std::min(backBufferWidth / mode.columns, backBufferHeight / mode.rows);
    geometry.top = static_cast<float>(backBufferHeight - geometry.cellSize * mode.rows) * 0.5f;
    geometry.left = static_cast<float>(backBufferWidth - geometry.cellSize * mode.columns) * 0.5f;
}
