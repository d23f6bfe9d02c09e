#pragma once

#include "core/machine.h"

#include <cstdint>

// The operations that change `display` on behalf of the instructions. Each that completes ends
// with Machine::presentDisplay.

// DXYN: XORs the sprite at `I` into each selected plane of the display at (VX, VY), plane 1
// first, each from the bytes after the previous plane's; VF = 1 when a lit cell was turned off
// in any of them. `wide` selects the 16 x 16 sprite of 32 bytes, otherwise N rows of 8 pixels. At
// the screen's edges the sprite does as `quirks.spriteEdges` says: on Tavik's machine pixels past
// the right edge continue into the next row and the drawing stops at the end of the buffer;
// clipped or wrapped sprites start at (VX, VY) modulo the screen's size and stay in their rows.
void drawSprite(Machine& m, bool wide);

// Clears the column that two recognised roms need cleared before a sprite drawn at column `x`.
// Part of Tavik's own drawing only.
void clearSignatureColumn(Machine& m, std::uint32_t x);

// Every scroll moves the selected planes only and leaves the others where they are.

// 00CN: moves the picture down N rows of the grid that `display` holds.
void scrollDown(Machine& m);

// 00DN: moves the picture up N rows of the grid that `display` holds.
void scrollUp(Machine& m);

// 00FB and 00FC: move every row 4 cells on the large grid, 2 (or with the profile's
// lowResScrollsFour 4) in the 64 x 32 mode.
void scrollRight(Machine& m);
void scrollLeft(Machine& m);

// Redraws the 64 x 32 picture on the grid that the machine holds now, from the other one: from
// the large grid each pixel is read at its top-left cell, onto it each pixel becomes 2 x 2 cells.
void moveLowResPicture(Machine& m, bool fromLargeGrid);
