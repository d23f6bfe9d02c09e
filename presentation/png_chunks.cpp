/*
 * Builds PNG chunks by appending to a byte vector, so the order of calls is the order in the file.
 */
#include "presentation/png_chunks.h"

#include <zlib.h>

void appendU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void appendU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void appendChunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data,
                 std::size_t size) {
    appendU32(out, static_cast<std::uint32_t>(size));
    // An index and not a pointer, since the inserts below may move the vector's storage. The CRC
    // starts here, leaving out the length.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    const uLong crc = ::crc32(0L, out.data() + typeAt, static_cast<uInt>(4 + size));
    appendU32(out, static_cast<std::uint32_t>(crc));
}
