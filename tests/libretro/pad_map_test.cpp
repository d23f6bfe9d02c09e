// Where the keypad's keys lie on the keyboard and the RetroPad.

#include "libretro/keypad_input.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The cases take both ends of each row of the block, and x as well, whose keypad key 0 has to stay
// distinct from the -1 of a key that holds nothing.
TEST(LibretroKeyboardBlock, LaysTheKeypadOnTheDesktopsKeys) {
    struct Case {
        unsigned keycode;
        int key;
    };
    const Case cases[] = {
        {RETROK_1, 0x1},
        {RETROK_4, 0xC},
        {RETROK_q, 0x4},
        {RETROK_r, 0xD},
        {RETROK_a, 0x7},
        {RETROK_f, 0xE},
        {RETROK_z, 0xA},
        {RETROK_x, 0x0},
        {RETROK_v, 0xF},
        // Beside the block, nothing.
        {RETROK_5, -1},
        {RETROK_t, -1},
        {RETROK_g, -1},
        {RETROK_b, -1},
        {RETROK_UP, -1},
    };
    for (const Case& c : cases) {
        // The keycode is streamed so that a failure tells which case it was, as the loop runs on
        // after one.
        EXPECT_EQ(keypadKeyOfKeyboard(c.keycode), c.key) << c.keycode;
    }
}

TEST(LibretroPadMap, EveryKeypadKeyLiesOnOneButtonByDefault) {
    PadMap pad;
    // Counts the buttons by the keypad key they hold. A button without a key gives -1, which the
    // cast turns into a huge index, so at() throws instead of writing outside the vector. Sixteen
    // ones mean no key is missing or held twice.
    std::vector<int> buttons(16, 0);
    for (unsigned button = 0; button < PadMap::buttonCount; ++button) {
        ++buttons.at(static_cast<std::size_t>(pad.keyOf(button)));
    }
    EXPECT_EQ(buttons, std::vector<int>(16, 1));
    // The count would pass for any shuffling of the keys, so two buttons are pinned to theirs.
    EXPECT_EQ(pad.keyOf(RETRO_DEVICE_ID_JOYPAD_UP), 0x2);
    EXPECT_EQ(pad.keyOf(RETRO_DEVICE_ID_JOYPAD_A), 0x5);
}

TEST(LibretroPadMap, TheDatabasesControlsTakeTheirButtonsAndNameThem) {
    // The names without a player go to port 0 and the player2 names to port 1. Up takes 5, which
    // is A's default, while A moves to 6.
    const RomKey keys[] = {
        {"up", 0x5}, {"left", 0x7}, {"a", 0x6}, {"player2Up", 0x1}, {"player2Down", 0x4}};
    PadMap pad(keys);
    EXPECT_EQ(pad.keyOf(RETRO_DEVICE_ID_JOYPAD_UP), 0x5);
    EXPECT_EQ(pad.keyOf(RETRO_DEVICE_ID_JOYPAD_LEFT), 0x7);
    EXPECT_EQ(pad.keyOf(RETRO_DEVICE_ID_JOYPAD_A), 0x6);
    EXPECT_EQ(pad.keyOf(RETRO_DEVICE_ID_JOYPAD_DOWN), 0x8); // not named: the default
    // The second player's controls on the second pad, whose other buttons hold nothing.
    EXPECT_EQ(pad.keyOf(RETRO_DEVICE_ID_JOYPAD_UP, 1), 0x1);
    EXPECT_EQ(pad.keyOf(RETRO_DEVICE_ID_JOYPAD_DOWN, 1), 0x4);
    // Unlike port 0, the second pad has no defaults to fall back on.
    EXPECT_EQ(pad.keyOf(RETRO_DEVICE_ID_JOYPAD_A, 1), -1);

    std::vector<std::string> first;
    std::vector<std::pair<unsigned, std::string>> second;
    // The list has no count: an entry with a null description ends it.
    for (const retro_input_descriptor* d = pad.descriptors(); d->description != nullptr; ++d) {
        EXPECT_EQ(d->device, static_cast<unsigned>(RETRO_DEVICE_JOYPAD));
        if (d->port == 0) {
            // The first pad's ids must run up from 0 without a gap, as the vector is indexed by
            // button id below.
            EXPECT_EQ(d->id, first.size());
            first.push_back(d->description);
        } else {
            second.emplace_back(d->id, d->description);
        }
    }
    ASSERT_EQ(first.size(), PadMap::buttonCount);
    // A named control shows its name with a capital first letter and its key in brackets, an
    // unnamed one the key alone.
    EXPECT_EQ(first[RETRO_DEVICE_ID_JOYPAD_UP], "Up (Keypad 5)");
    EXPECT_EQ(first[RETRO_DEVICE_ID_JOYPAD_A], "A (Keypad 6)");
    EXPECT_EQ(first[RETRO_DEVICE_ID_JOYPAD_DOWN], "Keypad 8");
    EXPECT_EQ(second, (std::vector<std::pair<unsigned, std::string>>{
                          {RETRO_DEVICE_ID_JOYPAD_UP, "Player2Up (Keypad 1)"},
                          {RETRO_DEVICE_ID_JOYPAD_DOWN, "Player2Down (Keypad 4)"}}));
}

TEST(LibretroPadMap, TheHeldButtonsHoldTheirKeys) {
    const RomKey keys[] = {{"b", 0xC}, {"player2Down", 0x4}};
    const PadMap pad(keys);
    // Each port holds the same buttons: B, Right and Down.
    const retro_input_state_t state = [](unsigned port, unsigned device, unsigned,
                                         unsigned id) -> std::int16_t {
        constexpr unsigned held = 1u << RETRO_DEVICE_ID_JOYPAD_B |
                                  1u << RETRO_DEVICE_ID_JOYPAD_RIGHT |
                                  1u << RETRO_DEVICE_ID_JOYPAD_DOWN;
        return port < 2 && device == RETRO_DEVICE_JOYPAD ? (held >> id & 1) : 0;
    };
    // Bit n of the result stands for keypad key n: B is named C, while Right and Down keep their
    // defaults 6 and 8, which gives 0x1140.
    EXPECT_EQ(pad.heldKeys(state, 0), 1u << 0xC | 1u << 0x6 | 1u << 0x8);
    // B and Right are down here too, but only Down has a key on the second pad.
    EXPECT_EQ(pad.heldKeys(state, 1), 1u << 0x4);
    EXPECT_EQ(pad.heldKeys(state, 2), 0u);
}

} // namespace
