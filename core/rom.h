#pragma once

#include "core/machine.h"

#include <cstdint>

// A rom file's bytes as read, before they reach a machine.
struct RomImage {
    std::uint8_t bytes[Machine::maxRomSize] = {};
    std::uint32_t size = 0;
};
