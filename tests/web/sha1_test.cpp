// The browser version's SHA-1, which picks a rom's profile there, against the desktop's (GLib):
// every length around the block's 55, 56 and 64 bytes where the padding changes, and the
// largest rom.

#include "platform/rom_database/rom_database.h"
#include "web/sha1.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(WebSha1, EqualsTheDesktopsForEveryLengthOfPadding) {
    std::vector<std::uint8_t> bytes(3584);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 167 + (i >> 8));
    }
    std::vector<std::size_t> sizes;
    for (std::size_t size = 0; size <= 200; ++size) {
        sizes.push_back(size);
    }
    sizes.push_back(bytes.size());
    for (const std::size_t size : sizes) {
        EXPECT_EQ(sha1Of(bytes.data(), size), romSha1(bytes.data(), size)) << size << " bytes";
    }
}

} // namespace
