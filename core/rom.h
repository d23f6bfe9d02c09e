#pragma once

#include "core/machine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

// How many of a file's first bytes plainlyNoRom looks at.
inline constexpr std::size_t fileSignatureLength = 8;

// Why the file named `fileName` (a path or a name: its last part counts), whose first bytes are
// `head` (`size` of them, at most fileSignatureLength looked at), is plainly no rom: a message
// for the user, or an empty string when it may be one. Plainly no rom is a file whose name ends
// in an extension that is not a rom's, or that starts as a PNG, JPEG or GIF image, a ZIP
// archive, a PDF document or an ELF program does. A name without an extension proves nothing:
// many roms have none. An extension is a last part after a dot of at most five letters and
// digits, at least one a letter, so that "Brix v1.1" has none.
std::string plainlyNoRom(std::string_view fileName, const std::uint8_t* head, std::size_t size);
