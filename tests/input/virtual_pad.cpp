/*
 * Attaches the described pad and opens it; a failed attachment gives a negative index, which the
 * caller still receives in deviceIndex next to the null result.
 */
#include "tests/input/virtual_pad.h"

SDL_Joystick* attachVirtualPad(int* deviceIndex) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Tavik test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    if (deviceIndex != nullptr) {
        *deviceIndex = device;
    }
    return device < 0 ? nullptr : SDL_JoystickOpen(device);
}
