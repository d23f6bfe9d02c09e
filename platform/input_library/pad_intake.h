#pragma once

#include <SDL.h>

// The game controllers: opened as they are plugged in, their buttons, and their sticks and
// triggers read as buttons.

// The caller holds intake.lock for these three.
void onPadButton(SDL_GameControllerButton button, bool down);
void onPadAxis(SDL_JoystickID id, int axis, Sint16 value);
void forgetPadAxes();

// These take the lock themselves, and leave it while SDL opens or closes a controller, since
// SDL takes its own.
void openPad(int deviceIndex);
void closePad(SDL_JoystickID id);
void closeAllPads();
