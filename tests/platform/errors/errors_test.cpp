// The names of last-error codes and the per-thread last error.
#include "platform/errors/errors.h"

#include <cstring>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(ErrorNameTest, KnownCodesByNameOthersUnknown) {
    const struct {
        std::uint32_t code;
        const char* name;
    } cases[] = {
        {0, "S_OK"},
        {2, "ERROR_FILE_NOT_FOUND"},
        {87, "ERROR_INVALID_PARAMETER"},
        {0x88760868, "D3DERR_DEVICELOST"},
        {0x8876086B, "D3DERR_INVALIDDEVICE"},
        {4, "Unknown"},
        {0xFFFFFFFF, "Unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(errorName(c.code), c.name) << c.code;
        // The length must stay strictly below the capacity, so a buffer of errorNameCapacity chars
        // holds the name and its terminating null.
        EXPECT_LT(std::strlen(errorName(c.code)), errorNameCapacity);
    }
}

TEST(ErrorNameTest, EachThreadKeepsItsOwnLastError) {
    setLastError(errorFileNotFound);
    std::uint32_t seenByOther = 1;
    // The other thread reads before it writes, which shows what a fresh thread starts with; its
    // write must then leave this thread's value alone.
    std::thread other([&] {
        seenByOther = lastError();
        setLastError(errorBadFormat);
    });
    other.join();
    EXPECT_EQ(seenByOther, errorSuccess);
    EXPECT_EQ(lastError(), errorFileNotFound);
    // Leaves this thread clear for the tests that follow.
    setLastError(errorSuccess);
}

} // namespace
