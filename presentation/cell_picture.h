#pragma once

#include "presentation/cell_grid.h"
#include "presentation/palette.h"

#include <cstdint>

// A grid of cells as a picture of one ARGB pixel a cell, which the display device scales up to
// the cells' size on the screen.

// Writes the colour of every cell of `grid` into `out` (grid.columns x grid.rows, row by row):
// with `twoPlanes` each value 0-3 in the palette's colour of that index; with one plane a cell
// holding exactly 1 in palette[1] and any other in the background's colour, palette[0]. True
// when some cell is lit (not in the background's colour by its value).
bool paintCells(const CellGrid& grid, const Palette& palette, bool twoPlanes, std::uint32_t* out);
