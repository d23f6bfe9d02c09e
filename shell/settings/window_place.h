#pragma once

// The window mode's place and size, kept under the settings key as "Window x", "Window y",
// "Window width" and "Window height", so that the next run's window (--windowed, or the
// full-screen toggle) comes back where the user left it. The program still starts full screen
// unless told.

// Hands the stored place to the window; a place missing or partly unreadable is none.
void loadWindowPlace();

// Stores the window's place when it has one and it differs from what was loaded or last stored.
// A settings file that cannot be parsed is left alone, and a failed write says nothing: the
// place is a convenience, not worth a box as the program ends.
void saveWindowPlace();
