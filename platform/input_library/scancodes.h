#pragma once

#include <SDL_scancode.h>
#include <cstdint>

// Physical keys under their three names: DirectInput key codes (the PC keyboard's set 1 scan
// codes, as the action map's keyboard semantics carry them), Linux evdev codes (what GTK's
// hardware keycodes give on X11 after subtracting 8) and SDL scancodes, which the library
// binds. SDL_SCANCODE_UNKNOWN for a code without a key.

SDL_Scancode scancodeFromDik(std::uint8_t dik);
SDL_Scancode scancodeFromEvdev(std::uint32_t evdev);
