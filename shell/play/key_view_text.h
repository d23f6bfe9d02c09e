#pragma once

#include "play/rom_database.h"
#include "presentation/keypad_view.h"

#include <array>
#include <optional>
#include <string>

// What the keys view says: the keypad as it lies on the keyboard, and what the rom's keys do
// where the rom database says.

// `keyboard[k]` names the keyboard key of keypad key k, empty for none. The keypad's sixteen
// keys row by row (1 2 3 C, 4 5 6 D, 7 8 9 E, A 0 B F), each with its keyboard key ("(none)"
// for none) and, for a rom the database describes, the database's words for it (several joined
// by ", "), as plain one-line text; a heading that names the rom where the database does, and
// how to close the view.
KeypadView keypadView(const std::array<std::string, 16>& keyboard,
                      const std::optional<RomInfo>& rom);
