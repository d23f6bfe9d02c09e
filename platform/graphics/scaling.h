#pragma once

// Whole-number scaling: the back buffer is shown at the largest whole multiple of its size
// that fits the window, centred, so that every cell covers the same number of screen pixels;
// off, it is scaled to fit the window as closely as its shape allows. Set from any thread;
// the presenting thread applies it at its next present.
void graphicsSetWholeNumberScaling(bool on);
bool graphicsWholeNumberScaling();
