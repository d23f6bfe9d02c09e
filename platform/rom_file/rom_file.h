#pragma once

#include "core/host.h"
#include "core/machine.h"
#include "core/rom.h"

// Rom files read from disk into the machine's rom images.

// Reads the rom file at `path` into `image`. A file that cannot be opened or read, that is not a
// regular file, that is empty or that does not fit in a memory of `memoryLimit` bytes from 0x200
// on is refused with an error box through `host`. Opening never blocks, whatever the path names
// (a FIFO, a device).
bool readRom(const char* path, RomImage& image, Host& host, std::uint32_t memoryLimit);

// Reads the rom file at `path` and loads it into `machine` (Machine::loadRom); true when the rom
// was accepted. A file that readRom refuses changes nothing. A rom that the machine refuses is
// shown, with the machine's reason, as an error box through the machine's host.
bool loadRomFile(Machine& machine, const char* path);

// Reads the rom file at `path`; only a rom that is read and accepted resets `machine` and is
// loaded into it (Machine::replaceRom, the generator seeded with `seed`). A refused one leaves the
// machine exactly as it was, and is shown as loadRomFile shows it.
bool replaceRomFile(Machine& machine, const char* path, std::uint32_t seed);
