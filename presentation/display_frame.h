#pragma once

#include "core/machine.h"
#include "platform/graphics/graphics.h"

#include <cstdint>

// A machine's display drawn as cells on the display device.

// Screen pixels per display cell, for both its width and its height.
extern std::uint32_t cellSize;

// Screen y of the top edge of the display area.
extern float displayTop;

// One rectangle per run of adjacent lit cells in a cell row, rebuilt from the display by every
// renderFrame. Runs are separated by at least one cell that is not lit, so a row of 128 cells
// holds at most 64 of them.
extern GraphicsRect cellRects[Machine::displayCells / 2];

// Draws the display of `machine` with its lit cells in `color` (0xAARRGGBB) and presents the
// frame at once; an all-dark display presents nothing; nothing once the renderer's flags ask
// the program to stop.
void renderFrame(const Machine& machine, std::uint32_t color);

// As renderFrame, but presents also when all of the display is dark: a rom that starts or
// resumes shows its own display at once (black before it draws), not what was on the screen.
void showDisplay(const Machine& machine, std::uint32_t color);

// Recomputes the cell size and the vertical offset for the mode `hiRes` (128 x 64) or not.
void updateDisplayGeometry(bool hiRes);

// Writes the screen rectangle of every run of adjacent cells of `machine`'s display that hold
// exactly 1, cell row by cell row and left to right, into cellRects and returns their number.
std::uint32_t buildCellRects(const Machine& machine);
