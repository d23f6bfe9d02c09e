#include "shell/play/key_view_text.h"

#include <gtest/gtest.h>

namespace {

// The keyboard of the default map, keypad key k at index k.
const std::array<std::string, 16> defaultKeyboard = {"X", "1", "2", "3", "Q", "W", "E", "A",
                                                     "S", "D", "Z", "C", "4", "R", "F", "V"};

// The digits and keyboard keys of a view, row by row, as "1:1 2:2 ...".
std::string keysOf(const KeypadView& view) {
    std::string keys;
    for (const KeypadKey& key : view.keys) {
        keys += (keys.empty() ? "" : " ") + std::string(1, key.digit) + ":" + key.keyboard;
    }
    return keys;
}

TEST(KeyViewText, ShowsTheKeypadAloneForARomTheDatabaseDoesNotDescribe) {
    const RomInfo withoutKeys{"Pong", Profile::originalChip8, std::nullopt};
    for (const std::optional<RomInfo>& rom :
         {std::optional<RomInfo>{}, std::optional(withoutKeys)}) {
        const KeypadView view = keypadView(defaultKeyboard, rom);
        EXPECT_EQ(view.heading, "The keypad on your keyboard");
        EXPECT_EQ(keysOf(view), "1:1 2:2 3:3 C:4 4:Q 5:W 6:E D:R 7:A 8:S 9:D E:F A:Z 0:X B:C F:V");
        for (const KeypadKey& key : view.keys) {
            EXPECT_EQ(key.action, "") << key.digit;
        }
        EXPECT_EQ(view.footer, "Press any key to go back.");
    }
}

// Each key with the keyboard key it lies on now and the database's words for it, as plain text
// (a line feed in them is a space); a key named twice takes both names.
TEST(KeyViewText, PutsTheRomsKeysOnTheirKeysOfTheCurrentKeyboard) {
    std::array<std::string, 16> remapped = defaultKeyboard;
    remapped[4] = "Left";
    remapped[6] = "";
    constexpr RomKey keys[] = {{"left", 4}, {"right", 6}, {"fire\nnow", 15}, {"serve", 15}};
    const RomInfo rom{"Br8kout", Profile::originalChip8, 7, std::nullopt, keys};
    const KeypadView view = keypadView(remapped, rom);
    EXPECT_EQ(view.heading, "The keys of Br8kout on your keyboard");
    EXPECT_EQ(keysOf(view),
              "1:1 2:2 3:3 C:4 4:Left 5:W 6:(none) D:R 7:A 8:S 9:D E:F A:Z 0:X B:C F:V");
    const struct {
        std::size_t place;
        const char* action;
    } actions[] = {{4, "left"}, {5, ""}, {6, "right"}, {15, "fire now, serve"}, {0, ""}};
    for (const auto& a : actions) {
        EXPECT_EQ(view.keys[a.place].action, a.action) << view.keys[a.place].digit;
    }
}

} // namespace
