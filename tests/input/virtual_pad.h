#pragma once

#include <SDL.h>

// Plugs in a virtual game controller with every standard axis and button, as SDL would see a
// real one, and opens it so that the test can move its controls. Null, with SDL's reason in
// SDL_GetError, when it cannot be attached. `deviceIndex`, when given, receives the index that
// unplugs it again (SDL_JoystickDetachVirtual).
SDL_Joystick* attachVirtualPad(int* deviceIndex = nullptr);
