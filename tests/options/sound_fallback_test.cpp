#include "platform/sound/sound.h"

#include <SDL.h>
#include <chrono>
#include <gtest/gtest.h>

namespace {

// The test runs with SDL_AUDIODRIVER naming a driver that does not exist, as on a machine
// whose only sound driver initialises but opens no device.
TEST(Beep, WithoutAUsableDeviceTheBeepIsSilentButTakesAsLong) {
    auto start = std::chrono::steady_clock::now();
    beep(150, 40);
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(40));
    EXPECT_LT(elapsed, std::chrono::milliseconds(1000));
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    beep(150, 40);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(80));
    SDL_Quit();
}

} // namespace
