#pragma once

#include "core/machine.h"

#include <cstring>

// The keypad keys held now, kept aside while the machine is given a state from the past (a
// rewind, a loaded slot): the player's keys are the ones held now, not those held when the
// state was kept.
class HeldKeys {
  public:
    explicit HeldKeys(const Machine& machine) { std::memcpy(keys_, machine.keys, sizeof keys_); }

    // Shows the state the machine was given as it stands after it: with the keys held now, the
    // display fitted to the state's mode and drawn at once.
    void showRestored(Machine& machine) const;

  private:
    std::uint8_t keys_[sizeof Machine::keys];
};
