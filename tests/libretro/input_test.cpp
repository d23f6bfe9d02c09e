// The keypad from the keyboard and the RetroPad, as port 1's device type has it.

#include "tests/libretro/libretro_frontend.h"
#include "tests/libretro/test_roms.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// The key digits rom's picture after 20 frames with `keycode` held on the keyboard (if any),
// the RetroPad's `buttons` held and port 1 set to `device`.
LibretroFrontend::Frame pictureWith(std::optional<unsigned> keycode, std::uint16_t buttons,
                                    unsigned device) {
    LibretroFrontend frontend;
    frontend.optionValues = {{"tavik_profile", "chip8"}};
    EXPECT_TRUE(frontend.load(keyDigitsRom));
    frontend.setPortDevice(0, device);
    if (keycode) {
        frontend.keyboard(*keycode, true);
    }
    frontend.padButtons = buttons;
    frontend.runFrames(20);
    return frontend.frames.back();
}

constexpr std::uint16_t padRight = 1u << RETRO_DEVICE_ID_JOYPAD_RIGHT;

TEST(LibretroInput, PortsOneAndTwoOfferTheRetroPadAndTheKeyboard) {
    LibretroFrontend frontend;
    EXPECT_EQ(frontend.portCount, 2u);
    EXPECT_EQ(frontend.portDevices,
              (std::vector<std::pair<std::string, unsigned>>{{"RetroPad", RETRO_DEVICE_JOYPAD},
                                                             {"Keyboard", RETRO_DEVICE_KEYBOARD}}));
}

TEST(LibretroInput, TheKeyboardDeviceLeavesThePadUnreadAndTheKeyboardOn) {
    const auto nothing = pictureWith(std::nullopt, 0, RETRO_DEVICE_JOYPAD);
    const auto keySix = pictureWith(RETROK_e, 0, RETRO_DEVICE_JOYPAD);
    ASSERT_NE(keySix, nothing);
    // The pad's Right is keypad 6, as the keyboard's E.
    EXPECT_EQ(pictureWith(std::nullopt, padRight, RETRO_DEVICE_JOYPAD), keySix);
    EXPECT_EQ(pictureWith(std::nullopt, padRight, RETRO_DEVICE_KEYBOARD), nothing);
    EXPECT_EQ(pictureWith(RETROK_e, padRight, RETRO_DEVICE_KEYBOARD), keySix);
    // A key let go is no longer held.
    LibretroFrontend frontend;
    frontend.optionValues = {{"tavik_profile", "chip8"}};
    ASSERT_TRUE(frontend.load(keyDigitsRom));
    frontend.keyboard(RETROK_e, true);
    frontend.keyboard(RETROK_e, false);
    frontend.runFrames(20);
    EXPECT_EQ(frontend.frames.back(), nothing);
}

} // namespace
