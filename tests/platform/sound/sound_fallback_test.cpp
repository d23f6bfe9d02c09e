#include "platform/sound/sound.h"

#include <SDL.h>
#include <chrono>
#include <gtest/gtest.h>

namespace {

// The test runs with SDL's ALSA driver and an empty ALSA configuration, which knows no device,
// as on a machine without a sound card: ALSA initialises, then no device opens, and ALSA
// reports why on stderr.
TEST(Beep, WithoutAUsableDeviceTheBeepIsSilentButTakesAsLong) {
    testing::internal::CaptureStderr();
    auto start = std::chrono::steady_clock::now();
    beep(150, 40);
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_GE(elapsed, std::chrono::milliseconds(40));
    EXPECT_LT(elapsed, std::chrono::milliseconds(1000));
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    beep(150, 40);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(80));
    SDL_Quit();
}

} // namespace
