// The table-driven CRC-32 against zlib's published check values: the standard "123456789", the
// empty input, and inputs whose bytes reach every entry of the table.

#include "core/crc32.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace {

std::uint32_t crcOf(std::string_view text) {
    return crc32(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(Crc32, MatchesTheCheckValues) {
    struct Case {
        std::string_view text;
        std::uint32_t crc;
    };
    constexpr Case cases[] = {
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(crcOf(c.text), c.crc) << c.text;
    }
}

// Every byte value once, in order, and in reverse: a wrong entry anywhere in the table shows.
TEST(Crc32, ReadsEveryByteValue) {
    std::vector<std::uint8_t> bytes(256);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    EXPECT_EQ(crc32(bytes.data(), bytes.size()), 0x29058C73u);
    std::vector<std::uint8_t> reversed(bytes.rbegin(), bytes.rend());
    EXPECT_EQ(crc32(reversed.data(), reversed.size()), 0xDA3BA10Au);
}

} // namespace
