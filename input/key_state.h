#pragma once

// The keypad state and the actions read from the input library.

// Codes that pollAction returns: 0-15 the keypad keys, then these.
inline constexpr int actionLibrary0 = 16;
inline constexpr int actionLibrary1 = 17;
inline constexpr int actionUp = 18;
inline constexpr int actionDown = 19;
inline constexpr int actionSelect = 20;
inline constexpr int actionEscape = 255;
inline constexpr int actionNone = -1;

// One read of the input library: the code of the first action that went down, or actionNone.
// Leaves `keys` alone, so what happens in the menu never reaches the keypad.
int pollAction();

// Whether any key, gamepad button or mouse click went down since the previous call, bound to
// an action or not, as "Press any key to exit the emulator." promises.
bool pollAnyPress();

// One read of the input library: keeps `keys` in step with the keypad keys, sets
// stopRequested when the escape action went down and notes the presses of the rom actions.
void updateKeyStates();

// The actions that act on the running rom from outside it, noted while it runs for the loop
// to act on after its pass.
enum class RomAction { restart, mute };

// Whether `action` went down while a rom ran since the previous call for it.
bool takeRomActionPress(RomAction action);
