#pragma once

#include <SDL_gamecontroller.h>
#include <cstdint>
#include <string>

// One control of a game controller, as an action can be bound to it: a button, or one half of
// an axis (a stick pushed one way, a trigger pulled) read as a button.
struct PadControl {
    enum class Kind : std::uint8_t { None, Button, AxisNegative, AxisPositive };
    Kind kind = Kind::None;
    std::uint8_t index = 0; // SDL_GameControllerButton or SDL_GameControllerAxis

    bool operator==(const PadControl&) const = default;
};

PadControl padButton(SDL_GameControllerButton button);
PadControl padAxis(SDL_GameControllerAxis axis, bool positive);

// SDL's own names, an axis half with its sign: "a", "dpup", "leftx-", "righttrigger+";
// "" for no control.
std::string padControlName(PadControl control);

// The control as the configuration screen shows it: "A", "D-pad up", "Left stick left".
std::string describePadControl(PadControl control);

// Reads a name written by padControlName. False when it names no control.
bool parsePadControl(const std::string& name, PadControl* control);
