#pragma once

#include "core/host.h"
#include "core/machine.h"

#include <cstdint>

// A rom file's bytes as read, before they reach a machine.
struct RomImage {
    std::uint8_t bytes[Machine::maxRomSize] = {};
    std::uint32_t size = 0;
};

// Reads the rom file at `path` into `image`. A file that cannot be opened or read, that is not a
// regular file, that is empty or that does not fit in memory is refused with an error box through
// `host`. Opening never blocks, whatever the path names (a FIFO, a device).
bool readRom(const char* path, RomImage& image, Host& host);
