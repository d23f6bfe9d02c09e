#pragma once

#include "core/machine.h"

#include <cstddef>
#include <cstdint>

// What the user is told of a rom file whose size no machine takes.
inline constexpr const char* emptyRomText = "Rom is empty: the file holds no bytes.";

// A rom file's bytes as read, before they reach a machine.
struct RomImage {
    std::uint8_t bytes[Machine::maxRomSize] = {};
    std::uint32_t size = 0;
};

// The refusal of a rom's bytes that are marked as no rom ("**" at their start); accepted for
// any other bytes.
RomVerdict markedNotARom(const std::uint8_t* bytes, std::size_t size);

// The refusal of a rom too large for a memory of `memoryLimit` bytes, naming how much fits.
RomVerdict romTooLarge(std::uint32_t memoryLimit);
