#pragma once

// The window mode's place and size, kept under the settings key as "Window x", "Window y",
// "Window width" and "Window height", so that the next run's window (--windowed, or the
// full-screen toggle) comes back where the user left it. The program still starts full screen
// unless told.

#include "platform/window/window_mode.h"

// Hands the stored place to the window, and keeps it in `stored`; a place missing or partly
// unreadable is none.
void loadWindowPlace(WindowPlace& stored);

// Stores the window's place when it has one and it differs from `stored` (what was loaded or
// last stored), which then holds it.
// A settings file that cannot be parsed is left alone, and a failed write says nothing: the
// place is a convenience, not worth a box as the program ends.
void saveWindowPlace(WindowPlace& stored);
