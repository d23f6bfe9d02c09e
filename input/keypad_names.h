#pragma once

#include <string>

// The name of the keyboard key that drives keypad key `key` (0-15) in the current key map, as
// the keyboard shows it ("W"); empty when no key drives it or the input library is not running.
std::string keypadKeyName(int key);
