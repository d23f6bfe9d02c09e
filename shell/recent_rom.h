#pragma once

// The desktop's recently used files hear of each rom that started (addRecentRom). The first
// addition loads GTK, which holds the loop for a moment, long enough for a key pressed and let
// go meanwhile to be lost to a rom that waits for it: the roms are added once the menu is back,
// where a late key is still a press, or as the program ends.

// Keeps `path`, a rom just accepted, for the next addPendingRecentRoms.
void noteRecentRom(const char* path);

// Adds the roms noted since the last call, oldest first.
void addPendingRecentRoms();
