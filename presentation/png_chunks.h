#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The pieces of a PNG file: its signature and its chunks, numbers big-endian.

inline constexpr std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void appendU32(std::vector<std::uint8_t>& out, std::uint32_t value);
void appendU16(std::vector<std::uint8_t>& out, std::uint16_t value);

// A chunk: the length of `data`, the 4 letters of `type`, the data, and the CRC of type and data.
void appendChunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data,
                 std::size_t size);

inline void appendChunk(std::vector<std::uint8_t>& out, const char* type,
                        const std::vector<std::uint8_t>& data) {
    appendChunk(out, type, data.data(), data.size());
}
