#pragma once

#include <cstdint>

// Where the display's cells lie on the screen: their size, the display area's place and its
// turn, for the 64 x 32 or the 128 x 64 mode.
struct DisplayGeometry {
    // Screen pixels per display cell, for both its width and its height.
    std::uint32_t cellSize = 16;
    // Screen y of the top edge of the display area, and x of its left edge.
    float top = 128.0f;
    float left = 0.0f;
    // How far the display is turned clockwise on the screen, in quarter turns (0-3), for a rom
    // whose picture is meant to be seen so; updateDisplayGeometry fits the turned picture.
    int quarterTurns = 0;
};

// Recomputes the cell size and the offsets of `geometry` for the mode `hiRes` (128 x 64) or
// not, turned by its quarterTurns: square cells as large as fit, the picture centred.
void updateDisplayGeometry(DisplayGeometry& geometry, bool hiRes);
