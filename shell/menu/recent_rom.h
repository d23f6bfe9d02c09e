#pragma once

// The desktop's recently used files hear of each rom as it starts (addRecentRom), from a thread
// of their own: the file is read and written there, off the path that the user waits on, and
// nothing is left to do when the program ends.

// Hands `path`, a rom just accepted, to the thread that adds it; returns at once.
void noteRecentRom(const char* path);

// Ends that thread as the program ends: an addition under way is finished (a few milliseconds,
// since no GTK is loaded for it), those not begun yet are dropped.
void stopRecentRoms();
