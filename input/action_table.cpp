#include "platform/input_library/joyvex.h"

namespace {

constexpr const char* keypad = "Keypad";
constexpr const char* menu = "Menu";
constexpr const char* emulator = "Emulator";
constexpr const char* keypadKey = "A key of the rom's keypad";
constexpr const char* stepIn =
    "Paused, runs one instruction; with Shift, up to the current call's return";
constexpr const char* stepOver =
    "Paused, runs one instruction, a call as a whole; with Shift, steps back one";
constexpr const char* pause =
    "Pauses the rom and opens the debugger; again, runs on to a breakpoint";
constexpr const char* breakpoint =
    "In the debugger, sets or clears a breakpoint on the cursor's line";
constexpr const char* saveModifier = "Held with a state slot's key, saves the slot";
constexpr const char* altModifier = "Held with Select, switches between full screen and a window";
constexpr const char* controlModifier =
    "Held with keypad key D, restarts the running rom; with Screenshot, records";
constexpr const char* stateSlot = "Loads the rom's state from this slot; with Shift, saves it";

} // namespace

// DirectInput key codes of the keys below: X 1 2 3 Q W E A S D Z C 4 R F V lay the keypad
// 1 2 3 C / 4 5 6 D / 7 8 9 E / A 0 B F over the left of the keyboard. The stored key map
// names the actions by their codes, so these names may change freely.
const InputAction actionTable[actionCount] = {
    {9, keyboardSemantic(0x2D), 0, "Key 0", keypad, keypadKey},                         // X
    {10, keyboardSemantic(0x02), 0, "Key 1", keypad, keypadKey},                        // 1
    {11, keyboardSemantic(0x03), 0, "Key 2", keypad, keypadKey},                        // 2
    {12, keyboardSemantic(0x04), 0, "Key 3", keypad, keypadKey},                        // 3
    {13, keyboardSemantic(0x10), 0, "Key 4", keypad, keypadKey},                        // Q
    {14, keyboardSemantic(0x11), 0, "Key 5", keypad, keypadKey},                        // W
    {15, keyboardSemantic(0x12), 0, "Key 6", keypad, keypadKey},                        // E
    {16, keyboardSemantic(0x1E), 0, "Key 7", keypad, keypadKey},                        // A
    {17, keyboardSemantic(0x1F), 0, "Key 8", keypad, keypadKey},                        // S
    {18, keyboardSemantic(0x20), 0, "Key 9", keypad, keypadKey},                        // D
    {19, keyboardSemantic(0x2C), 0, "Key A", keypad, keypadKey},                        // Z
    {20, keyboardSemantic(0x2E), 0, "Key B", keypad, keypadKey},                        // C
    {21, keyboardSemantic(0x05), 0, "Key C", keypad, keypadKey},                        // 4
    {22, keyboardSemantic(0x13), 0, "Key D", keypad, keypadKey},                        // R
    {23, keyboardSemantic(0x21), 0, "Key E", keypad, keypadKey},                        // F
    {24, keyboardSemantic(0x2F), 0, "Key F", keypad, keypadKey},                        // V
    {25, keyboardSemantic(0x1C), 0, "Select", menu, "Runs the highlighted menu entry"}, // Return
    {26, keyboardSemantic(0x57), 0, "Step in or out", emulator, stepIn},                // F11
    {27, keyboardSemantic(0x44), 0, "Step over", emulator, stepOver},                   // F10
    {28, keyboardSemantic(0x2A), 0, "Save modifier 1", emulator, saveModifier}, // Left Shift
    {28, keyboardSemantic(0x36), 0, "Save modifier 2", emulator, saveModifier}, // Right Shift
    // F1-F9: the save-state slots.
    {29, keyboardSemantic(0x3B), 0, "State slot 1", emulator, stateSlot},
    {30, keyboardSemantic(0x3C), 0, "State slot 2", emulator, stateSlot},
    {31, keyboardSemantic(0x3D), 0, "State slot 3", emulator, stateSlot},
    {32, keyboardSemantic(0x3E), 0, "State slot 4", emulator, stateSlot},
    {33, keyboardSemantic(0x3F), 0, "State slot 5", emulator, stateSlot},
    {34, keyboardSemantic(0x40), 0, "State slot 6", emulator, stateSlot},
    {35, keyboardSemantic(0x41), 0, "State slot 7", emulator, stateSlot},
    {36, keyboardSemantic(0x42), 0, "State slot 8", emulator, stateSlot},
    {37, keyboardSemantic(0x43), 0, "State slot 9", emulator, stateSlot},
    {38, keyboardSemantic(0x58), 0, "Screenshot", emulator,
     "Writes the emulated display as a PNG image and says where; with Control, starts or ends a "
     "recording"}, // F12
    {39, keyboardSemantic(0x0F), 0, "Fast forward", emulator,
     "Held, runs the rom as fast as the machine can, silent"}, // Tab
    {40, keyboardSemantic(0xC7), 0, "Restart rom", emulator,
     "Reloads the running rom from its file and starts it again"}, // Home
    {41, keyboardSemantic(0x32), 0, "Mute", emulator, "Silences the sound, or brings it back"}, // M
    {42, keyboardSemantic(0x17), 0, "Speed indicator", emulator,
     "Shows or hides the frames and instructions per second in a corner"}, // I
    {43, keyboardSemantic(0x23), 0, "Keys of the game", emulator,
     "Shows the keypad on the keyboard and what the rom's keys do"}, // H
    {44, keyboardSemantic(0x19), 0, "Pause", emulator, pause},       // P
    {44, keyboardSemantic(0xC5), 0, "Pause 2", emulator, pause},     // Pause
    {45, keyboardSemantic(0xC9), 0, "Debugger page up", emulator,
     "In the debugger, moves the cursor a page up"}, // Page Up
    {46, keyboardSemantic(0xD1), 0, "Debugger page down", emulator,
     "In the debugger, moves the cursor a page down"},                     // Page Down
    {47, keyboardSemantic(0x30), 0, "Breakpoint", emulator, breakpoint},   // B
    {47, keyboardSemantic(0x39), 0, "Breakpoint 2", emulator, breakpoint}, // Space
    {48, keyboardSemantic(0x0E), 0, "Rewind", emulator,
     "Held, runs the last minute of play backwards; released, plays on from there"}, // Backspace
    // The modifiers of the chords Alt+Return (Select) and Ctrl+R (keypad key D).
    {49, keyboardSemantic(0x38), 0, "Alt modifier 1", emulator, altModifier},         // Left Alt
    {49, keyboardSemantic(0xB8), 0, "Alt modifier 2", emulator, altModifier},         // Right Alt
    {50, keyboardSemantic(0x1D), 0, "Control modifier 1", emulator, controlModifier}, // Left Ctrl
    {50, keyboardSemantic(0x9D), 0, "Control modifier 2", emulator, controlModifier}, // Right Ctrl
};
