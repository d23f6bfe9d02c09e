#include "core/crc32.h"

#include <array>

namespace {

// Slicing by eight: table k holds the CRC of a byte followed by k zero bytes, so that eight bytes
// take eight lookups and no shifts between them. A 64 KiB XO-CHIP state is checked as it is
// written and again as it is read; bit by bit that took about 0.7 ms, a byte at a time a sixth
// of that.
using Table = std::array<std::uint32_t, 256>;
constexpr std::array<Table, 8> tables = [] {
    std::array<Table, 8> built{};
    for (std::uint32_t value = 0; value < 256; ++value) {
        std::uint32_t crc = value;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        built[0][value] = crc;
    }
    for (std::uint32_t value = 0; value < 256; ++value) {
        for (std::size_t k = 1; k < built.size(); ++k) {
            const std::uint32_t previous = built[k - 1][value];
            built[k][value] = (previous >> 8) ^ built[0][previous & 0xFFu];
        }
    }
    return built;
}();

std::uint32_t littleU32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

} // namespace

std::uint32_t crc32(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    std::size_t index = 0;
    for (; size - index >= 8; index += 8) {
        const std::uint32_t low = littleU32(bytes + index) ^ crc;
        const std::uint32_t high = littleU32(bytes + index + 4);
        crc = tables[7][low & 0xFFu] ^ tables[6][(low >> 8) & 0xFFu] ^
              tables[5][(low >> 16) & 0xFFu] ^ tables[4][low >> 24] ^ tables[3][high & 0xFFu] ^
              tables[2][(high >> 8) & 0xFFu] ^ tables[1][(high >> 16) & 0xFFu] ^
              tables[0][high >> 24];
    }
    for (; index < size; ++index) {
        crc = (crc >> 8) ^ tables[0][(crc ^ bytes[index]) & 0xFFu];
    }
    return ~crc;
}
