#pragma once

#include "play/rom_database.h"

#include <array>
#include <optional>
#include <string>

// The text of the keys view: the keypad as it lies on the keyboard, and what the rom's keys
// do where the rom database says.

// `keyboard[k]` names the keyboard key of keypad key k, empty for none. The keypad's four rows
// (1 2 3 C, 4 5 6 D, 7 8 9 E, A 0 B F), each key with its keyboard key; then, for a rom the
// database describes, each of its keys with the keyboard key and the database's word for it;
// then how to close the view.
std::string keyViewText(const std::array<std::string, 16>& keyboard,
                        const std::optional<RomInfo>& rom);
