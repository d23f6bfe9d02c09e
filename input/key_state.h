#pragma once

#include "platform/input_library/joyvex.h"

#include <atomic>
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

// Whether any key, gamepad button or mouse click went down since the previous call, bound to
// an action or not, as "Press any key to exit the emulator." promises.
bool pollAnyPress();

// What a read of the keys does with a keypad key pressed and released since the previous read.
// It ends released (a read between two instructions), or, for the read that starts a real-time
// frame, which is long enough for a whole tap, it is held for that frame and released at the
// next read.
enum class TapRead { release, holdForFrame };

// The actions that act on the running rom from outside it, noted while it runs for the loop
// to act on after its pass. `record` is the Control modifier's chord with the screenshot key
// (Ctrl+F12), which then takes no screenshot.
enum class RomAction { restart, mute, speedIndicator, keysView, pause, screenshot, record };

// The key of the keyboard that keypad key `key` (0-15) lies on in the current key map, by what
// it reads on the keyboard's layout; empty when no key drives it.
std::string keypadKeyName(int key);

// A save-state slot key went down while a rom ran: the slot, 1-9, and whether a shift key was
// held with it (save) or not (load). Slot 0: none.
struct SlotPress {
    int slot = 0;
    bool save = false;
};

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

// The reads of the input library and what they leave for the program to take: the modifiers
// and the held keys followed from read to read, the presses of the slot, debugger, rom action
// and window keys noted until taken. The program keeps one for the keys of its window.
class KeyReader {
  public:
    // One read: the code of the first action that went down, or actionNone. Leaves the keypad
    // alone, so what happens in the menu never reaches it.
    int pollAction();

    // One read: keeps `keys` (a keypad of 16, 1 held) in step with the keypad keys. True when
    // the escape action went down. A save-state slot key or the screenshot key that went down
    // is kept for takeSlotPress, the fast-forward and rewind keys' states for fastForwardHeld
    // and rewindHeld, and a rom action's press (the screenshot among them) for
    // takeRomActionPress.
    bool updateKeyStates(std::uint8_t* keys, TapRead taps = TapRead::release);

    // Whether `action` went down while a rom ran since the previous call for it.
    bool takeRomActionPress(RomAction action);

    // The last slot key that updateKeyStates saw go down since the previous call; forgets it.
    SlotPress takeSlotPress();

    // The debugger keys that updateKeyStates saw go down since the previous call, oldest
    // first; forgets them.
    std::vector<DebuggerKey> takeDebuggerPresses();

    // Whether the window toggle (Alt with Select) went down since the previous call, in the
    // menu, while a rom ran or in the debugger. Alt with Select never runs the menu's entry, and
    // Control with keypad key D is the running rom's restart (takeRomActionPress), which
    // neither the rom's keypad nor the menu sees.
    bool takeWindowTogglePress();

    // The fast-forward key is held, as the reads so far saw it.
    bool fastForwardHeld() const;

    // The rewind key is held, as the reads so far saw it.
    bool rewindHeld() const;

  private:
    // The modifiers held (the save modifier Shift, Alt, Control), kept from the edges every
    // read sees.
    struct Modifiers {
        bool shift = false;
        bool alt = false;
        bool control = false;
    };
    // A flag that SDL's event watch sets as well as the main thread; a copy takes its value,
    // so that a program's state can be put back to a fresh one.
    struct SharedFlag {
        std::atomic<bool> on{false};
        SharedFlag() = default;
        SharedFlag(const SharedFlag& other) : on(other.on.load()) {}
        SharedFlag& operator=(const SharedFlag& other) {
            on.store(other.on.load());
            return *this;
        }
    };
    static constexpr std::size_t maxDebuggerPresses = 64;

    // The modifiers held with the keys of this read.
    Modifiers readModifiers(const BufferedInput& input);
    bool takeChords(const BufferedInput& input, const Modifiers& modifiers, bool* restart);
    void noteEmulatorKeys(const BufferedInput& input, const Modifiers& modifiers, bool takeSlots);

    SlotPress slotPress;
    bool fastForward = false;
    bool rewindDown = false;
    std::vector<DebuggerKey> debuggerPresses;
    bool romActionPressed[static_cast<std::size_t>(RomAction::record) + 1] = {};
    // Alt with Select went down; the menu's reads come from SDL's event watch as well.
    SharedFlag windowTogglePressed;
    Modifiers heldModifiers;
    // The keypad keys tapped (pressed and released) before a frame's read, held for that
    // frame: released at the next read. Bit k is keypad key k.
    std::uint16_t tapsToRelease = 0;
    // The record of updateKeyStates's reads. Those come once per emulated instruction and
    // nearly always find nothing: the record is zero on entry, as the library expects, and is
    // cleared again only after it reported something, so that the usual empty read costs a
    // test of it, after the test for taps held over from a frame's read.
    BufferedInput keysRead{};
};
