#pragma once

#include "play/rom_table.h"

#include <array>
#include <cstdint>
#include <libretro.h>
#include <span>
#include <string>
#include <vector>

// Where the keypad's 16 keys lie on the front end's keyboard and RetroPad.

// The keypad key (0-15) on keyboard key `keycode` (a RETROK_ code), or -1. The keys of the
// desktop's block 1-4, Q-R, A-F, Z-V, read as that block of a US keyboard: a libretro front end
// names its keys by their US meaning, wherever they lie on the player's layout.
int keypadKeyOfKeyboard(unsigned keycode);

// The RetroPads' buttons on the keypad's keys. On the first pad by default every button holds
// one keypad key: the directions 2, 8, 4 and 6 around 5 on A, the other buttons the remaining
// keys; a rom whose database entry names what its keys do has those keys on the buttons of the
// same name (up, down, left, right, a, b) instead. The second pad holds only the controls that
// the database names for a second player (player2Up on its Up, and so on).
class PadMap {
  public:
    explicit PadMap(std::span<const RomKey> romKeys = {});

    // The keypad keys held on the pad of `port` (0 or 1), key k in bit k.
    std::uint16_t heldKeys(retro_input_state_t inputState, unsigned port) const;

    // What each button does, for the front end's input descriptors: "Up (Keypad 5)" where the
    // database names the control, else "Keypad 5"; the second pad's named controls alone;
    // ended by the entry of zeros that the front end expects. Valid until the map changes or
    // goes.
    const retro_input_descriptor* descriptors();

    // The keypad key on RetroPad button `button` (RETRO_DEVICE_ID_JOYPAD_*) of the pad of
    // `port` (0 or 1), or -1 for a button that holds none.
    int keyOf(unsigned button, unsigned port = 0) const;

    static constexpr std::size_t buttonCount = 16;
    static constexpr unsigned portCount = 2;

  private:
    std::array<std::array<int, buttonCount>, portCount> keys_{};
    std::array<std::array<std::string, buttonCount>, portCount> names_;
    std::vector<retro_input_descriptor> descriptors_;
};
