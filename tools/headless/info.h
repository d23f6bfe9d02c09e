#pragma once

// tavik-headless --info: what the rom file at `path` is, as the open-file dialog's preview tells
// it (play/details/rom_summary.h), on stdout. Returns the exit status: 0 for a rom, 2 for a file
// that cannot be read or is no rom, whose reason goes to stderr.
int printRomInfo(const char* path);
