#pragma once

// Returns the machine to its start state: memory, display, registers, timers, stack and the
// 64 x 32 mode; re-seeds the random generator and clears `romLoaded`.
void resetMachine();

// Reads the rom file at `path` into memory at 0x200 and installs the fonts. Whether the rom was
// accepted shows in `romLoaded`. A file that cannot be read, is too large for memory or begins
// with "**" is refused with a message box; the first two refusals change nothing in the machine.
void loadRom(const char* path);
