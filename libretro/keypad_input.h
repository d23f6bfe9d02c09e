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

// The RetroPad's 16 buttons, each on one keypad key. By default the directions are 2, 8, 4 and
// 6 around 5 on A, and the other buttons hold the remaining keys; a rom whose database entry
// names what its keys do has those keys on the buttons of the same name (up, down, left, right,
// a, b) instead.
class PadMap {
  public:
    explicit PadMap(std::span<const RomKey> romKeys = {});

    // The keypad keys held on the pad of `port`, key k in bit k.
    std::uint16_t heldKeys(retro_input_state_t inputState, unsigned port) const;

    // What each button does, for the front end's input descriptors: "Up (keypad 5)" where the
    // database names the control, else "Keypad 5"; ended by the entry of zeros that the front
    // end expects. Valid until the map changes or goes.
    const retro_input_descriptor* descriptors();

    // The keypad key on RetroPad button `button` (RETRO_DEVICE_ID_JOYPAD_*).
    int keyOf(unsigned button) const;

    static constexpr std::size_t buttonCount = 16;

  private:
    std::array<int, buttonCount> keys_{};
    std::array<std::string, buttonCount> names_;
    std::vector<retro_input_descriptor> descriptors_;
};
