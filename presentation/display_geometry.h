#pragma once

#include <cstdint>

// Where the display's cells lie on the screen: their size, the display area's place and its
// turn, for the 64 x 32 or the 128 x 64 mode.

// Screen pixels per display cell, for both its width and its height.
extern std::uint32_t cellSize;

// Screen y of the top edge of the display area, and x of its left edge.
extern float displayTop;
extern float displayLeft;

// How far the display is turned clockwise on the screen, in quarter turns (0-3), for a rom
// whose picture is meant to be seen so; updateDisplayGeometry fits the turned picture.
extern int displayQuarterTurns;

// Recomputes the cell size and the offsets for the mode `hiRes` (128 x 64) or not, turned by
// displayQuarterTurns: square cells as large as fit, the picture centred.
void updateDisplayGeometry(bool hiRes);
