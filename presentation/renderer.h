#pragma once

#include "core/machine.h"
#include "platform/graphics/graphics.h"
#include "presentation/glyphel.h"

#include <cstdint>

// The display device, the two overlay fonts and the drawing of the program's machine's display.

inline constexpr int fontSizes[2] = {23, 46};
inline constexpr const char* fontFace = "Monotype Corsiva";

// The one device, null before initRenderer made it and after releaseRenderer.
extern GraphicsDevice* device;

// Index 0 the size-23 font, index 1 the size-46 font; null until made.
extern GlyphelFont* fonts[2];

// Screen pixels per display cell, for both its width and its height.
extern std::uint32_t cellSize;

// Screen y of the top edge of the display area.
extern float displayTop;

// One rectangle per run of adjacent lit cells in a cell row, rebuilt from `display` by every
// renderFrame. Runs are separated by at least one cell that is not lit, so a row of 128 cells
// holds at most 64 of them.
extern GraphicsRect cellRects[Machine::displayCells / 2];

// Draws `display` and presents the frame at once.
void renderFrame();

// Recomputes the cell size and the vertical offset after `hiRes` changed.
void updateDisplayGeometry();

// Makes the device on mainWindow, the fonts and the geometry. False when the program cannot
// go on; the user has then been told, except when no device could be made at all.
bool initRenderer();

// Writes the screen rectangle of every run of adjacent cells that hold exactly 1, cell row by
// cell row and left to right, into cellRects and returns their number.
std::uint32_t buildCellRects();

// Brings a lost device back. repeatReset: try until the reset succeeds, pumping the window
// between attempts, or until the program is asked to end; otherwise try once.
void recoverLostDevice(bool repeatReset);

// Frees the device, then the fonts. Safe after a failed or missing initRenderer.
void releaseRenderer();
