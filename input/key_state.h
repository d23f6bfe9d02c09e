#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
// Leaves the keypad alone, so what happens in the menu never reaches it.
int pollAction();

// Whether any key, gamepad button or mouse click went down since the previous call, bound to
// an action or not, as "Press any key to exit the emulator." promises.
bool pollAnyPress();

// What a read of the keys does with a keypad key pressed and released since the previous read.
// It ends released (a read between two instructions), or, for the read that starts a real-time
// frame, which is long enough for a whole tap, it is held for that frame and released at the
// next read.
enum class TapRead { release, holdForFrame };

// One read of the input library: keeps `keys` (a keypad of 16, 1 held) in step with the keypad
// keys. True when the escape action went down. A save-state slot key or the screenshot key that
// went down is kept for takeSlotPress, the fast-forward and rewind keys' states for
// fastForwardHeld and rewindHeld, and a rom action's press (the screenshot among them) for
// takeRomActionPress.
bool updateKeyStates(std::uint8_t* keys, TapRead taps = TapRead::release);

// The actions that act on the running rom from outside it, noted while it runs for the loop
// to act on after its pass. `record` is the Control modifier's chord with the screenshot key
// (Ctrl+F12), which then takes no screenshot.
enum class RomAction { restart, mute, speedIndicator, keysView, pause, screenshot, record };

// The key of the keyboard that keypad key `key` (0-15) lies on in the current key map, by what
// it reads on the keyboard's layout; empty when no key drives it.
std::string keypadKeyName(int key);

// Whether `action` went down while a rom ran since the previous call for it.
bool takeRomActionPress(RomAction action);

// A save-state slot key went down while a rom ran: the slot, 1-9, and whether a shift key was
// held with it (save) or not (load). Slot 0: none.
struct SlotPress {
    int slot = 0;
    bool save = false;
};

// The last slot key that updateKeyStates saw go down since the previous call; forgets it.
SlotPress takeSlotPress();

// The keys of the debugger, as updateKeyStates saw them go down; the stepping keys tell apart
// a press with a shift key held.
enum class DebuggerKey : std::uint8_t {
    stepIn,
    stepOut,
    stepOver,
    stepBack,
    cursorUp,
    cursorDown,
    pageUp,
    pageDown,
    breakpoint,
};

// The debugger keys that updateKeyStates saw go down since the previous call, oldest first;
// forgets them.
std::vector<DebuggerKey> takeDebuggerPresses();

// Whether the window toggle (Alt with Select) went down since the previous call, in the menu,
// while a rom ran or in the debugger. Alt with Select never runs the menu's entry, and Control
// with keypad key D is the running rom's restart (takeRomActionPress), which neither the rom's
// keypad nor the menu sees.
bool takeWindowTogglePress();

// The fast-forward key is held, as the reads so far saw it.
bool fastForwardHeld();

// The rewind key is held, as the reads so far saw it.
bool rewindHeld();
