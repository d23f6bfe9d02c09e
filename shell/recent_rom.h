#pragma once

// The desktop's recently used files hear of each rom that started (addRecentRom). The first
// addition loads GTK, which takes a moment: it is made after the loop's pass that started the
// rom, which has already shown the rom's display, rather than between the menu and the rom.

// Keeps `path`, a rom just accepted, for the next addPendingRecentRom.
void noteRecentRom(const char* path);

// Adds the rom noted since the last call, if any.
void addPendingRecentRom();
