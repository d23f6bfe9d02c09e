#pragma once

// A line of text kept in the top-left corner, above the rom's display, and drawn into every
// frame of the display: none until one is set.

// Shows `text` (copied; cut to what fits) from the next frame of the display on; null or an
// empty text takes it away.
void setCornerText(const char* text);

// Draws the corner text into the scene being drawn; nothing when none is set.
void drawCornerText();
