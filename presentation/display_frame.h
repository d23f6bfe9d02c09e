#pragma once

#include "core/machine.h"
#include "platform/graphics/graphics.h"

#include <cstdint>

// The program's machine's display drawn as cells on the display device.

// Screen pixels per display cell, for both its width and its height.
extern std::uint32_t cellSize;

// Screen y of the top edge of the display area.
extern float displayTop;

// One rectangle per run of adjacent lit cells in a cell row, rebuilt from `display` by every
// renderFrame. Runs are separated by at least one cell that is not lit, so a row of 128 cells
// holds at most 64 of them.
extern GraphicsRect cellRects[Machine::displayCells / 2];

// Draws `display` and presents the frame at once; an all-dark display presents nothing.
void renderFrame();

// Draws `display` and presents it, also when all of it is dark: a rom that starts or resumes
// shows its own display at once (black before it draws), not what was on the screen.
void showDisplay();

// Recomputes the cell size and the vertical offset after `hiRes` changed.
void updateDisplayGeometry();

// Writes the screen rectangle of every run of adjacent cells that hold exactly 1, cell row by
// cell row and left to right, into cellRects and returns their number.
std::uint32_t buildCellRects();
