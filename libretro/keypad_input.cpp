/*
 * Translates keyboard codes and RetroPad buttons into the keypad's keys 0 to 15. The keyboard goes
 * through a fixed table; the pads go through keys_, which the PadMap constructor fills with
 * defaults and then overrides with the controls the rom names. heldKeys and descriptors both read
 * keys_, where -1 marks a button without a key, so the labels shown agree with the keys pressed.
 */
#include "libretro/keypad_input.h"

#include <cstdio>
#include <string_view>

namespace {

// The keyboard block row by row, as the keypad's rows 1 2 3 C / 4 5 6 D / 7 8 9 E / A 0 B F.
struct KeyboardKey {
    unsigned keycode;
    int key;
};
constexpr KeyboardKey keyboardBlock[] = {
    {RETROK_1, 0x1}, {RETROK_2, 0x2}, {RETROK_3, 0x3}, {RETROK_4, 0xC},
    {RETROK_q, 0x4}, {RETROK_w, 0x5}, {RETROK_e, 0x6}, {RETROK_r, 0xD},
    {RETROK_a, 0x7}, {RETROK_s, 0x8}, {RETROK_d, 0x9}, {RETROK_f, 0xE},
    {RETROK_z, 0xA}, {RETROK_x, 0x0}, {RETROK_c, 0xB}, {RETROK_v, 0xF},
};

// Each button's keypad key when the database names none, by RETRO_DEVICE_ID_JOYPAD_*: every
// keypad key on one button.
constexpr std::array<int, PadMap::buttonCount> defaultKeys = {
    0x0, // B
    0x3, // Y
    0xC, // Select
    0xD, // Start
    0x2, // Up
    0x8, // Down
    0x4, // Left
    0x6, // Right
    0x5, // A
    0x1, // X
    0x7, // L
    0x9, // R
    0xA, // L2
    0xB, // R2
    0xE, // L3
    0xF, // R3
};

// The buttons that the database's control names stand for.
struct NamedButton {
    std::string_view name;
    unsigned button;
};
constexpr NamedButton namedButtons[] = {
    {"up", RETRO_DEVICE_ID_JOYPAD_UP},     {"down", RETRO_DEVICE_ID_JOYPAD_DOWN},
    {"left", RETRO_DEVICE_ID_JOYPAD_LEFT}, {"right", RETRO_DEVICE_ID_JOYPAD_RIGHT},
    {"a", RETRO_DEVICE_ID_JOYPAD_A},       {"b", RETRO_DEVICE_ID_JOYPAD_B},
};

// The key is written as one hexadecimal digit, so 12 gives "Keypad C".
std::string keypadName(int key) {
    char text[16];
    std::snprintf(text, sizeof text, "Keypad %X", static_cast<unsigned>(key));
    return text;
}

// "up" as the front end's menus show a control: "Up".
std::string shownControl(std::string_view name) {
    std::string shown(name);
    if (!shown.empty() && shown[0] >= 'a' && shown[0] <= 'z') {
        shown[0] = static_cast<char>(shown[0] - 'a' + 'A');
    }
    return shown;
}

} // namespace

int keypadKeyOfKeyboard(unsigned keycode) {
    for (const KeyboardKey& entry : keyboardBlock) {
        if (entry.keycode == keycode) {
            return entry.key;
        }
    }
    return -1;
}

PadMap::PadMap(std::span<const RomKey> romKeys) {
    keys_[0] = defaultKeys;
    keys_[1].fill(-1);
    for (std::size_t button = 0; button < buttonCount; ++button) {
        names_[0][button] = keypadName(keys_[0][button]);
    }
    constexpr std::string_view secondPlayer = "player2";
    for (const RomKey& control : romKeys) {
        std::string_view name = control.name;
        unsigned port = 0;
        // Declared outside the branch because name is made to view it and is still read in the
        // loop below.
        std::string lowered;
        if (name.substr(0, secondPlayer.size()) == secondPlayer) {
            // "player2Up": the second pad's "up".
            port = 1;
            lowered = std::string(name.substr(secondPlayer.size()));
            if (!lowered.empty() && lowered[0] >= 'A' && lowered[0] <= 'Z') {
                lowered[0] = static_cast<char>(lowered[0] - 'A' + 'a');
            }
            name = lowered;
        }
        // A control name outside the table matches nothing and is ignored; of two controls for one
        // button the later wins. With "up" on key 5, Up changes from 2 to 5, and key 2 is left
        // without a button unless another control takes it.
        for (const NamedButton& named : namedButtons) {
            if (named.name == name) {
                keys_[port][named.button] = control.key;
                names_[port][named.button] =
                    shownControl(control.name) + " (" + keypadName(control.key) + ")";
            }
        }
    }
}

const retro_input_descriptor* PadMap::descriptors() {
    descriptors_.clear();
    for (unsigned port = 0; port < portCount; ++port) {
        for (unsigned button = 0; button < buttonCount; ++button) {
            if (keys_[port][button] >= 0) {
                // The descriptor borrows its text from names_, so names_ must stay unchanged while
                // the front end may read the list.
                descriptors_.push_back(
                    {port, RETRO_DEVICE_JOYPAD, 0, button, names_[port][button].c_str()});
            }
        }
    }
    descriptors_.push_back({0, 0, 0, 0, nullptr});
    return descriptors_.data();
}

int PadMap::keyOf(unsigned button, unsigned port) const {
    return button < buttonCount && port < portCount ? keys_[port][button] : -1;
}

std::uint16_t PadMap::heldKeys(retro_input_state_t inputState, unsigned port) const {
    std::uint16_t held = 0;
    if (port >= portCount) {
        return held;
    }
    for (unsigned button = 0; button < buttonCount; ++button) {
        const int key = keys_[port][button];
        // The sign test comes first because -1 cannot be used as a shift count. Two buttons on one
        // key set the same bit: with Up and A both on key 5, either or both give 0x20.
        if (key >= 0 && inputState(port, RETRO_DEVICE_JOYPAD, 0, button) != 0) {
            held = static_cast<std::uint16_t>(held | 1u << key);
        }
    }
    return held;
}
