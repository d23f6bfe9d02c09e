#pragma once

#include <cstddef>
#include <cstdint>

// The CRC-32 of zlib (reflected polynomial 0xEDB88320) of `size` bytes.
std::uint32_t crc32(const std::uint8_t* bytes, std::size_t size);
