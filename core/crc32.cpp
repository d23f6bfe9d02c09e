#include "core/crc32.h"

#include <array>

namespace {

// The CRC of each byte value, so that a byte takes one lookup instead of eight shifts: a 64 KiB
// XO-CHIP state is checked as it is written and again as it is read, and the rewind and the
// page save states many times a minute.
constexpr std::array<std::uint32_t, 256> byteTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t value = 0; value < 256; ++value) {
        std::uint32_t crc = value;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        table[value] = crc;
    }
    return table;
}();

} // namespace

std::uint32_t crc32(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t index = 0; index < size; ++index) {
        crc = (crc >> 8) ^ byteTable[(crc ^ bytes[index]) & 0xFFu];
    }
    return ~crc;
}
