/*
 * Turns a controller button or one direction of an axis into text and back, using SDL's own names.
 * An axis name carries a trailing sign for the direction, which is how parsePadControl tells it
 * from a button.
 */
#include "platform/joyvex/pad_control.h"

PadControl padButton(SDL_GameControllerButton button) {
    return {PadControl::Kind::Button, static_cast<std::uint8_t>(button)};
}

PadControl padAxis(SDL_GameControllerAxis axis, bool positive) {
    return {positive ? PadControl::Kind::AxisPositive : PadControl::Kind::AxisNegative,
            static_cast<std::uint8_t>(axis)};
}

std::string padControlName(PadControl control) {
    switch (control.kind) {
    case PadControl::Kind::None:
        return "";
    case PadControl::Kind::Button:
        return SDL_GameControllerGetStringForButton(
            static_cast<SDL_GameControllerButton>(control.index));
    case PadControl::Kind::AxisNegative:
    case PadControl::Kind::AxisPositive:
        break;
    }
    // SDL's name covers the whole axis, so the sign keeps its two directions apart: the left
    // stick's x axis gives "leftx+" or "leftx-".
    std::string name =
        SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(control.index));
    return name + (control.kind == PadControl::Kind::AxisPositive ? "+" : "-");
}

// On false, *control keeps its old value; an empty name resets it and counts as success.
bool parsePadControl(const std::string& name, PadControl* control) {
    if (name.empty()) {
        *control = PadControl{};
        return true;
    }
    // SDL's button names never end in a sign, so the last character settles which lookup applies.
    char sign = name.back();
    if (sign == '+' || sign == '-') {
        SDL_GameControllerAxis axis =
            SDL_GameControllerGetAxisFromString(name.substr(0, name.size() - 1).c_str());
        if (axis == SDL_CONTROLLER_AXIS_INVALID) {
            return false;
        }
        *control = padAxis(axis, sign == '+');
        return true;
    }
    SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID) {
        return false;
    }
    *control = padButton(button);
    return true;
}
