/*
 * Converts gamepad controls between the PadControl value, the text it is stored as and the label a
 * player sees. padControlName and parsePadControl are each other's inverse: a button has its bare
 * SDL name, an axis half the axis name with a sign added, and no control the empty string.
 * describePadControl looks in two constant tables first and falls back on the stored name. The
 * functions share no changing state.
 */
#include "platform/input_library/pad_control.h"

namespace {

struct Label {
    std::uint8_t index;
    const char* text;
};
// Searched by the index field, not by position, so the order of the rows is free.
constexpr Label buttonLabels[] = {
    {SDL_CONTROLLER_BUTTON_A, "A"},
    {SDL_CONTROLLER_BUTTON_B, "B"},
    {SDL_CONTROLLER_BUTTON_X, "X"},
    {SDL_CONTROLLER_BUTTON_Y, "Y"},
    {SDL_CONTROLLER_BUTTON_BACK, "Back"},
    {SDL_CONTROLLER_BUTTON_GUIDE, "Guide"},
    {SDL_CONTROLLER_BUTTON_START, "Start"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "Left stick press"},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "Right stick press"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Left shoulder"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Right shoulder"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "D-pad up"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "D-pad down"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "D-pad left"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "D-pad right"},
};
// Each axis half: negative, then positive. Sticks read up as negative.
struct AxisLabel {
    std::uint8_t axis;
    const char* negative;
    const char* positive;
};
constexpr AxisLabel axisLabels[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, "Left stick left", "Left stick right"},
    {SDL_CONTROLLER_AXIS_LEFTY, "Left stick up", "Left stick down"},
    {SDL_CONTROLLER_AXIS_RIGHTX, "Right stick left", "Right stick right"},
    {SDL_CONTROLLER_AXIS_RIGHTY, "Right stick up", "Right stick down"},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, "Left trigger released", "Left trigger"},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, "Right trigger released", "Right trigger"},
};

} // namespace

// The button must be a real one: SDL's invalid value, -1, would turn into index 255 here.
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
    // Both halves of an axis share SDL's one name, so the sign added below is all that tells them
    // apart.
    std::string name =
        SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(control.index));
    return name + (control.kind == PadControl::Kind::AxisPositive ? "+" : "-");
}

// A control without a row in the tables still gets a text: SDL's paddle buttons, for instance,
// show under their stored names. No control gives "".
std::string describePadControl(PadControl control) {
    if (control.kind == PadControl::Kind::Button) {
        for (const Label& label : buttonLabels) {
            if (label.index == control.index) {
                return label.text;
            }
        }
    } else if (control.kind != PadControl::Kind::None) {
        for (const AxisLabel& label : axisLabels) {
            if (label.axis == control.index) {
                return control.kind == PadControl::Kind::AxisPositive ? label.positive
                                                                      : label.negative;
            }
        }
    }
    return padControlName(control);
}

// The last character decides the kind: "leftx-" loses its sign, "leftx" is looked up as an axis,
// and the result is its negative half; "dpup" has no sign and is looked up as a button. On false,
// the target keeps its old value.
bool parsePadControl(const std::string& name, PadControl* control) {
    if (name.empty()) {
        *control = PadControl{};
        return true;
    }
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
