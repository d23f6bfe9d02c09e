#include "presentation/display_geometry.h"

#include "platform/graphics/graphics.h"

#include <algorithm>

std::uint32_t cellSize = 16;
float displayTop = 128.0f;
float displayLeft = 0.0f;
int displayQuarterTurns = 0;

namespace {

struct Mode {
    std::uint32_t columns;
    std::uint32_t rows;
};

// The grid as the screen shows it: on its side for a quarter turn either way.
Mode modeOf(bool hiRes) {
    const Mode mode = hiRes ? Mode{128, 64} : Mode{64, 32};
    return (displayQuarterTurns & 1) != 0 ? Mode{mode.rows, mode.columns} : mode;
}

} // namespace

void updateDisplayGeometry(bool hiRes) {
    Mode mode = modeOf(hiRes);
    // Square cells as large as fit, the picture centred.
    cellSize = std::min(backBufferWidth / mode.columns, backBufferHeight / mode.rows);
    displayTop = static_cast<float>(backBufferHeight - cellSize * mode.rows) * 0.5f;
    displayLeft = static_cast<float>(backBufferWidth - cellSize * mode.columns) * 0.5f;
}
