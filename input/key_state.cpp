#include "input/key_state.h"

#include "platform/input_library/joyvex.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

// Slots 6-21 carry the keypad keys 0-F; slot 22 is "Key Enter".
constexpr int keypadSlot = 6;
constexpr int selectSlot = 22;
constexpr int escapeSlot = 5;
// The two shift keys share slot 25; the save-state slots 1-9 are slots 26-34.
constexpr int shiftSlot = 25;
constexpr int firstStateSlot = 26;
constexpr int stateSlots = 9;
constexpr int fastForwardSlot = 36;
constexpr int rewindSlot = 45;
// The Alt modifier (code 49) and the Control modifier (50), each fed by both of its keys.
constexpr int altSlot = 46;
constexpr int controlSlot = 47;
// The chords: Alt with Select switches the window, Control with keypad key D restarts the rom.
constexpr int restartKey = 0xD;

// The slots of the rom actions in the order of RomAction: the codes 40 to 44, then the
// screenshot's 38. The recording has no slot: it is the screenshot key with Control.
constexpr int screenshotSlot = 35;
constexpr int romActionSlots[] = {37, 38, 39, 40, 41, screenshotSlot};
static_assert(std::size(romActionSlots) == static_cast<std::size_t>(RomAction::record));
// The debugger's keys: step in or out and step over (codes 26, 27), the library's up and down,
// page up, page down and the breakpoint toggle (codes 45-47).
constexpr int stepInSlot = 23;
constexpr int stepOverSlot = 24;
struct DebuggerSlot {
    int slot;
    DebuggerKey key;
    DebuggerKey shifted;
};
constexpr DebuggerSlot debuggerSlots[] = {
    {stepInSlot, DebuggerKey::stepIn, DebuggerKey::stepOut},
    {stepOverSlot, DebuggerKey::stepOver, DebuggerKey::stepBack},
    {2, DebuggerKey::cursorUp, DebuggerKey::cursorUp},
    {3, DebuggerKey::cursorDown, DebuggerKey::cursorDown},
    {42, DebuggerKey::pageUp, DebuggerKey::pageUp},
    {43, DebuggerKey::pageDown, DebuggerKey::pageDown},
    {44, DebuggerKey::breakpoint, DebuggerKey::breakpoint},
};

// After the keypad keys, the slots pollAction tests, in order, and the codes they give.
struct SlotAction {
    int slot;
    int code;
};
constexpr SlotAction menuActions[] = {
    {0, actionLibrary0}, {1, actionLibrary1},        {2, actionUp},
    {3, actionDown},     {selectSlot, actionSelect}, {escapeSlot, actionEscape},
};

bool wentDown(const BufferedInput& input, int slot) {
    return (input.slots[slot] & bufferedWentDown) != 0;
}

bool wentUp(const BufferedInput& input, int slot) {
    return (input.slots[slot] & bufferedWentUp) != 0;
}

// The slots read as whole words, the last one filled up with zeros.
bool reportsNothing(const BufferedInput& input) {
    std::uint64_t words[(sizeof input.slots + 7) / 8] = {};
    std::memcpy(words, input.slots, sizeof input.slots);
    std::uint64_t any = 0;
    for (const std::uint64_t word : words) {
        any |= word;
    }
    return any == 0;
}

// Follows whether the key of `slot` is held: `held` as it was before this read becomes what the
// read's edges leave. Returns whether it counts as held with the other keys of the read: a key
// that went down in the read does, and so does one that went up in it.
bool followHeld(const BufferedInput& input, int slot, bool& held) {
    const bool during = held || wentDown(input, slot);
    held = during && !wentUp(input, slot);
    return during;
}

} // namespace

KeyReader::Modifiers KeyReader::readModifiers(const BufferedInput& input) {
    return {followHeld(input, shiftSlot, heldModifiers.shift),
            followHeld(input, altSlot, heldModifiers.alt),
            followHeld(input, controlSlot, heldModifiers.control)};
}

// Notes the chords of this read, which stand for their own actions and not their keys' plain
// ones: Alt with Select switches the window, Control with keypad key D restarts the rom (noted
// with `restart`, null in the menu, which has no rom to restart). True when keypad key D went
// down as a chord's key, which then reaches neither the rom nor the menu.
bool KeyReader::takeChords(const BufferedInput& input, const Modifiers& modifiers, bool* restart) {
    if (modifiers.alt && wentDown(input, selectSlot)) {
        windowTogglePressed.on = true;
    }
    const bool restartChord = modifiers.control && wentDown(input, keypadSlot + restartKey);
    if (restartChord && restart != nullptr) {
        *restart = true;
    }
    return restartChord;
}

// The keys of a running rom beyond the keypad: the slot keys and the debugger's with the shift
// keys as `modifiers` hold them, fast forward and rewind. With `takeSlots` false (the menu) only
// the keys that are held (fast forward, rewind) are followed.
void KeyReader::noteEmulatorKeys(const BufferedInput& input, const Modifiers& modifiers,
                                 bool takeSlots) {
    for (int k = 0; takeSlots && k < stateSlots; ++k) {
        if (wentDown(input, firstStateSlot + k)) {
            slotPress = {k + 1, modifiers.shift};
        }
    }
    for (const DebuggerSlot& key : debuggerSlots) {
        // Only the debugger takes them: a running rom's presses are kept up to a bound.
        if (takeSlots && wentDown(input, key.slot) && debuggerPresses.size() < maxDebuggerPresses) {
            debuggerPresses.push_back(modifiers.shift ? key.shifted : key.key);
        }
    }
    // Held or not is followed in the menu too, so that a release there is never missed.
    followHeld(input, fastForwardSlot, fastForward);
    followHeld(input, rewindSlot, rewindDown);
}

int KeyReader::pollAction() {
    BufferedInput input{};
    JV_GetBufferedData(&input, 0, 0);
    const Modifiers modifiers = readModifiers(input);
    noteEmulatorKeys(input, modifiers, false);
    const bool restartChord = takeChords(input, modifiers, nullptr);
    for (int k = 0; k < 16; ++k) {
        if (wentDown(input, keypadSlot + k) && !(restartChord && k == restartKey)) {
            return k;
        }
    }
    for (const SlotAction& action : menuActions) {
        if (wentDown(input, action.slot) && !(modifiers.alt && action.slot == selectSlot)) {
            return action.code;
        }
    }
    return actionNone;
}

bool pollAnyPress() {
    return JV_AnyPressSince();
}

bool KeyReader::updateKeyStates(std::uint8_t* keys, TapRead taps) {
    if (tapsToRelease != 0) {
        for (int k = 0; k < 16; ++k) {
            if ((tapsToRelease >> k & 1) != 0) {
                keys[k] = 0;
            }
        }
        tapsToRelease = 0;
    }
    const BufferedInput& input = keysRead;
    JV_GetBufferedData(&keysRead, 0, 0);
    if (reportsNothing(input)) {
        return false;
    }
    const Modifiers modifiers = readModifiers(input);
    const bool restartChord = takeChords(
        input, modifiers, &romActionPressed[static_cast<std::size_t>(RomAction::restart)]);
    for (int k = 0; k < 16; ++k) {
        // Down before up: a key pressed and released between two reads ends released, unless
        // the read holds it for a frame.
        const bool down = wentDown(input, keypadSlot + k) && !(restartChord && k == restartKey);
        if (down) {
            keys[k] = 1;
        }
        if (wentUp(input, keypadSlot + k)) {
            if (down && taps == TapRead::holdForFrame) {
                tapsToRelease |= static_cast<std::uint16_t>(1u << k);
            } else {
                keys[k] = 0;
            }
        }
    }
    noteEmulatorKeys(input, modifiers, true);
    const bool escape = wentDown(input, escapeSlot);
    for (std::size_t action = 0; action < std::size(romActionSlots); ++action) {
        if (wentDown(input, romActionSlots[action])) {
            const bool recordChord = romActionSlots[action] == screenshotSlot && modifiers.control;
            romActionPressed[recordChord ? static_cast<std::size_t>(RomAction::record) : action] =
                true;
        }
    }
    keysRead = BufferedInput{};
    return escape;
}

std::string keypadKeyName(int key) {
    return JV_SlotKeyName(keypadSlot + key);
}

bool KeyReader::takeRomActionPress(RomAction action) {
    bool& pressed = romActionPressed[static_cast<std::size_t>(action)];
    const bool was = pressed;
    pressed = false;
    return was;
}

SlotPress KeyReader::takeSlotPress() {
    const SlotPress press = slotPress;
    slotPress = {};
    return press;
}

std::vector<DebuggerKey> KeyReader::takeDebuggerPresses() {
    std::vector<DebuggerKey> presses;
    presses.swap(debuggerPresses);
    return presses;
}

bool KeyReader::takeWindowTogglePress() {
    return windowTogglePressed.on.exchange(false);
}

bool KeyReader::fastForwardHeld() const {
    return fastForward;
}

bool KeyReader::rewindHeld() const {
    return rewindDown;
}
