#pragma once

#include <array>
#include <string_view>

// The keys that play the keypad by default, by keypad key 0x0-0xF: the left of a US keyboard's
// letter block, laid out as the COSMAC VIP's keypad was (1 2 3 C / 4 5 6 D / 7 8 9 E / A 0 B F
// on 1 2 3 4 / Q W E R / A S D F / Z X C V). Each is named by where it lies, as the web's
// KeyboardEvent.code names keys, so the same place plays the same key on any layout; the
// desktop's key map and the page's both start from it.
inline constexpr std::array<std::string_view, 16> defaultKeypadKeys = {
    "KeyX", "Digit1", "Digit2", "Digit3", "KeyQ",   "KeyW", "KeyE", "KeyA",
    "KeyS", "KeyD",   "KeyZ",   "KeyC",   "Digit4", "KeyR", "KeyF", "KeyV",
};
