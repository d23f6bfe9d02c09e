#include "shell/key_view_text.h"

#include <gtest/gtest.h>

namespace {

// The keyboard of the default map, keypad key k at index k.
const std::array<std::string, 16> defaultKeyboard = {"X", "1", "2", "3", "Q", "W", "E", "A",
                                                     "S", "D", "Z", "C", "4", "R", "F", "V"};

constexpr const char* keypadOfDefaults = "The keypad on your keyboard:\n"
                                         "1: 1      2: 2      3: 3      C: 4\n"
                                         "4: Q      5: W      6: E      D: R\n"
                                         "7: A      8: S      9: D      E: F\n"
                                         "A: Z      0: X      B: C      F: V\n";

TEST(KeyViewText, ShowsTheKeypadAloneForARomTheDatabaseDoesNotDescribe) {
    EXPECT_EQ(keyViewText(defaultKeyboard, std::nullopt),
              std::string(keypadOfDefaults).append("\nPress any key to go back."));
    const RomInfo withoutKeys{"Pong", Profile::originalChip8, std::nullopt};
    EXPECT_EQ(keyViewText(defaultKeyboard, withoutKeys),
              std::string(keypadOfDefaults).append("\nPress any key to go back."));
}

// The rom's keys with the keyboard key each lies on now, and the database's words as plain
// text: a line feed in them cannot start a line of its own.
TEST(KeyViewText, ListsTheRomsKeysOnTheCurrentKeyboard) {
    std::array<std::string, 16> remapped = defaultKeyboard;
    remapped[4] = "Left";
    remapped[6] = "";
    constexpr RomKey keys[] = {{"left", 4}, {"right", 6}, {"fire\nnow", 15}};
    const RomInfo rom{"Br8kout", Profile::originalChip8, 7, std::nullopt, keys};
    const std::string text = keyViewText(remapped, rom);
    EXPECT_NE(text.find("4: Left      5: W      6: (none)      D: R\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\nThe keys of Br8kout:\n"
                        "4 (Left): left\n"
                        "6 ((none)): right\n"
                        "F (V): fire now\n"
                        "\nPress any key to go back."),
              std::string::npos)
        << text;
}

} // namespace
