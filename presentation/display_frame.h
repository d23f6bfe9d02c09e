#pragma once

#include "core/machine.h"
#include "platform/graphics/graphics.h"
#include "presentation/cell_grid.h"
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

// One rectangle per run of adjacent lit cells in a cell row, rebuilt by every frame that draws a
// display (buildCellRuns). Runs are separated by at least one cell that is not lit, so a row of 128
// cells holds at most 64 of them.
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

// As renderFrame, but presents also when all of the display is dark: a rom that starts or
// resumes shows its own display at once (dark before it draws), not what was on the screen.
void showDisplay(const Machine& machine, const Palette& palette);

// Recomputes the cell size and the offsets for the mode `hiRes` (128 x 64) or not, turned by
// displayQuarterTurns: square cells as large as fit, the picture centred.
void updateDisplayGeometry(bool hiRes);

// Where a grid's cells stand on the screen: the left and top edges of its first cell and the
// side of a cell, in pixels.
struct CellPlacement {
    int left;
    int top;
    int cell;
};

// Writes the screen rectangle of every run of adjacent cells of one colour index in `grid`,
// placed by `at`, cell row by cell row and left to right: those of index 1 into cellRects, of 2
// and 3 into planeRects, for a machine with `twoPlanes`; with one plane the cells that hold
// exactly 1 alone. Returns their numbers by index less one.
std::array<std::uint32_t, 3> buildCellRuns(const CellGrid& grid, const CellPlacement& at,
                                           bool twoPlanes);

// Fills the runs that buildCellRuns built, `counts` as it returned them, each in the palette's
// colour of its index. Called inside a scene.
void fillCellRuns(const std::array<std::uint32_t, 3>& counts, const Palette& palette);

// The colours `machine`'s cells are drawn in: `palette`, but a machine with one plane is drawn
// on black.
Palette cellPalette(const Machine& machine, const Palette& palette);

// buildCellRuns for `cells` (the display of `machine` or a picture laid out as it) as the
// screen shows it: turned by displayQuarterTurns, placed by displayLeft, displayTop and
// cellSize, in the machine's planes.
std::array<std::uint32_t, 3> buildDisplayRuns(const Machine& machine, const std::uint8_t* cells);
