#pragma once

#include "core/machine.h"
#include "platform/graphics/graphics.h"
#include "presentation/palette.h"

#include <array>
#include <cstdint>

// A machine's display drawn as cells on the display device.

// Screen pixels per display cell, for both its width and its height.
extern std::uint32_t cellSize;

// Screen y of the top edge of the display area, and x of its left edge.
extern float displayTop;
extern float displayLeft;

// How far the display is turned clockwise on the screen, in quarter turns (0-3), for a rom
// whose picture is meant to be seen so; updateDisplayGeometry fits the turned picture.
extern int displayQuarterTurns;

// One rectangle per run of adjacent lit cells in a cell row, rebuilt from the display by every
// renderFrame. Runs are separated by at least one cell that is not lit, so a row of 128 cells
// holds at most 64 of them.
extern GraphicsRect cellRects[Machine::displayCells / 2];

// The rectangles of the runs of cells of colour index 2 and 3 (plane 2, both planes), as
// cellRects holds those of index 1, for a machine with two planes.
extern GraphicsRect planeRects[2][Machine::displayCells / 2];

// Draws the display of `machine` and presents the frame at once; an all-dark display presents
// nothing; nothing once the renderer's flags ask the program to stop. A machine with one plane
// shows its lit cells in `palette[1]` on black; one with two planes (XO-CHIP) each cell in the
// palette's colour of its index, the display area filled with palette[0].
void renderFrame(const Machine& machine, const Palette& palette);

// As renderFrame, with the cells of `picture` (Machine::displayCells, laid out as the machine's
// display) in place of the machine's display, in its mode and colours.
void renderPicture(const Machine& machine, const std::uint8_t* picture, const Palette& palette);

// The same with lit cells in `color` (0xAARRGGBB), the other colours the default palette's.
void renderFrame(const Machine& machine, std::uint32_t color);

// As renderFrame, but presents also when all of the display is dark: a rom that starts or
// resumes shows its own display at once (dark before it draws), not what was on the screen.
void showDisplay(const Machine& machine, const Palette& palette);

// Recomputes the cell size and the offsets for the mode `hiRes` (128 x 64) or not, turned by
// displayQuarterTurns: square cells as large as fit, the picture centred.
void updateDisplayGeometry(bool hiRes);

// Writes the screen rectangle of every run of adjacent cells of `machine`'s display, turned by
// displayQuarterTurns, that hold exactly 1, cell row by cell row and left to right, into
// cellRects and returns their number.
std::uint32_t buildCellRects(const Machine& machine);

// The runs of cells of each colour index 1-3 into cellRects (index 1) and planeRects (2, 3), in
// one pass over the display; their numbers by index less one.
std::array<std::uint32_t, 3> buildColourRects(const Machine& machine);
