#pragma once

#include "core/machine.h"

#include <cstdint>

// What the user is told of a rom file whose size no machine takes.
inline constexpr const char* emptyRomText = "Rom is empty: the file holds no bytes.";
inline constexpr const char* largeRomText = "Rom is too large: at most 3584 bytes fit in memory.";

// A rom file's bytes as read, before they reach a machine.
struct RomImage {
    std::uint8_t bytes[Machine::maxRomSize] = {};
    std::uint32_t size = 0;
};
