// The default keys of the keypad, as the page and the desktop start from them: the VIP's layout
// on 1234 / QWER / ASDF / ZXCV, each place playing one keypad key.

#include "play/default_keys.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string_view>

namespace {

int keypadKeyOf(std::string_view place) {
    const auto found = std::find(defaultKeypadKeys.begin(), defaultKeypadKeys.end(), place);
    return found == defaultKeypadKeys.end() ? -1
                                            : static_cast<int>(found - defaultKeypadKeys.begin());
}

TEST(DefaultKeypadKeys, LayTheVipsKeypadOnTheLeftOfTheKeyboard) {
    constexpr std::string_view rows[4][4] = {{"Digit1", "Digit2", "Digit3", "Digit4"},
                                             {"KeyQ", "KeyW", "KeyE", "KeyR"},
                                             {"KeyA", "KeyS", "KeyD", "KeyF"},
                                             {"KeyZ", "KeyX", "KeyC", "KeyV"}};
    constexpr int vip[4][4] = {
        {0x1, 0x2, 0x3, 0xC}, {0x4, 0x5, 0x6, 0xD}, {0x7, 0x8, 0x9, 0xE}, {0xA, 0x0, 0xB, 0xF}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(keypadKeyOf(rows[row][column]), vip[row][column]) << rows[row][column];
        }
    }
    EXPECT_EQ(std::set<std::string_view>(defaultKeypadKeys.begin(), defaultKeypadKeys.end()).size(),
              16u);
}

} // namespace
