#pragma once

#include "core/machine.h"
#include "platform/graphics/graphics.h"
#include "presentation/display_surround.h"
#include "presentation/palette.h"
#include "presentation/screen_state.h"

#include <array>
#include <cstdint>

// A machine's display drawn as cells on the display device of a screen, where its geometry
// places them.

// Draws the display of `machine` on `screen` and presents the frame at once; an all-dark display
// presents nothing; nothing once the renderer's flags ask the program to stop. Every cell of the
// display area is drawn in the palette's colour of its value (paintCells), the bands beside it
// black; `surround` is drawn around and over it.
void renderFrame(const ScreenState& screen, const Machine& machine, const Palette& palette,
                 const DisplaySurround& surround);

// As renderFrame, with the cells of `picture` (Machine::displayCells, laid out as the machine's
// display) in place of the machine's display, in its mode and colours.
void renderPicture(const ScreenState& screen, const Machine& machine, const std::uint8_t* picture,
                   const Palette& palette, const DisplaySurround& surround);

// As renderFrame, but presents also when all of the display is dark: a rom that starts or
// resumes shows its own display at once (dark before it draws), not what was on the screen.
void showDisplay(const ScreenState& screen, const Machine& machine, const Palette& palette,
                 const DisplaySurround& surround);

// The display's picture as the screen shows it, turned by `quarterTurns`: one pixel a cell
// of `cells` (the display of `machine` or a picture laid out as it) in `palette`'s colours.
// Returns its size in pixels, written into `out` (room for Machine::displayCells), and whether
// any cell is lit.
struct DisplayPicture {
    int columns;
    int rows;
    bool lit;
};
DisplayPicture paintDisplay(const Machine& machine, const std::uint8_t* cells,
                            const Palette& palette, int quarterTurns, std::uint32_t* out);

// Presents `picture` (columns x rows, one ARGB pixel a cell, as the screen shows it) over the
// display area of `screen`, with `surround`'s colour around it, its corner text and its notice.
void presentDisplayPicture(const ScreenState& screen, const Machine& machine,
                           const std::uint32_t* picture, int columns, int rows,
                           const DisplaySurround& surround);
