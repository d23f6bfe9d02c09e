#pragma once

#include "platform/input_library/control_map.h"
#include "platform/input_library/pad_control.h"

#include <cstdint>

// The library's view of SDL's events: an event watch that sees every event the moment anyone
// pumps or pushes it, on that thread, and keeps per slot whether its controls went down or up
// since the edges were last taken. Keys by scancode, repeats ignored; game controllers are
// opened as they are plugged in.

// Starts watching with `map`'s bindings, opening the controllers already plugged in.
void startIntake(const ControlMap& map);

// Stops watching, closes the controllers and forgets every edge; safe when never started.
void stopIntake();

// Replaces the bindings while watching.
void applyControlMap(const ControlMap& map);

// ORs the edges since the previous take (bits 0x80 down, 0x40 up) into `slots` and forgets
// them. Reads and the event watch are serialised; a take with nothing new takes no lock.
void takeEdges(std::uint8_t (&slots)[slotCount]);

// Whether any key (repeats aside), game controller or joystick button or mouse button went
// down since the previous take, bound to an action or not; forgets it.
bool takeAnyPress();

// Forgets the edges and which keys are held, as after a dialog that took the keyboard.
void dropEdges();

// While capturing, the first gamepad control that goes down is kept for the configuration
// screen instead of feeding its slots.
void setPadCapture(bool capturing);
bool takeCapturedPad(PadControl* control);
