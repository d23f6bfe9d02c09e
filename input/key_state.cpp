#include "input/key_state.h"

#include "platform/input_library/joyvex.h"

#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

// Slots 6-21 carry the keypad keys 0-F; slot 22 is "Key Enter".
constexpr int keypadSlot = 6;
constexpr int selectSlot = 22;
constexpr int escapeSlot = 5;
// The slots of the rom actions in the order of RomAction: the codes 29 to 32.
constexpr int romActionSlots[] = {26, 27, 28, 29};
bool romActionPressed[std::size(romActionSlots)] = {};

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

// The 32 slots read as four words.
bool reportsNothing(const BufferedInput& input) {
    std::uint64_t words[4];
    static_assert(sizeof words == sizeof input.slots);
    std::memcpy(words, input.slots, sizeof words);
    return (words[0] | words[1] | words[2] | words[3]) == 0;
}

// The keypad keys tapped (pressed and released) before a frame's read, held for that frame:
// released at the next read. Bit k is keypad key k.
std::uint16_t tapsToRelease = 0;

} // namespace

int pollAction() {
    BufferedInput input{};
    JV_GetBufferedData(&input, 0, 0);
    for (int k = 0; k < 16; ++k) {
        if (wentDown(input, keypadSlot + k)) {
            return k;
        }
    }
    for (const SlotAction& action : menuActions) {
        if (wentDown(input, action.slot)) {
            return action.code;
        }
    }
    return actionNone;
}

bool pollAnyPress() {
    return JV_AnyPressSince();
}

bool updateKeyStates(std::uint8_t* keys, TapRead taps) {
    // This read comes once per emulated instruction and nearly always finds nothing. The
    // record (main thread only) is zero on entry, as the library expects, and is cleared again
    // only after it reported something, so that the usual empty read costs a test of it, after
    // the test for taps held over from a frame's read.
    static BufferedInput input{};
    if (tapsToRelease != 0) {
        for (int k = 0; k < 16; ++k) {
            if ((tapsToRelease >> k & 1) != 0) {
                keys[k] = 0;
            }
        }
        tapsToRelease = 0;
    }
    JV_GetBufferedData(&input, 0, 0);
    if (reportsNothing(input)) {
        return false;
    }
    for (int k = 0; k < 16; ++k) {
        // Down before up: a key pressed and released between two reads ends released, unless
        // the read holds it for a frame.
        const bool down = wentDown(input, keypadSlot + k);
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
    const bool escape = wentDown(input, escapeSlot);
    for (std::size_t action = 0; action < std::size(romActionSlots); ++action) {
        if (wentDown(input, romActionSlots[action])) {
            romActionPressed[action] = true;
        }
    }
    input = BufferedInput{};
    return escape;
}

std::string keypadKeyName(int key) {
    return JV_SlotKeyName(keypadSlot + key);
}

bool takeRomActionPress(RomAction action) {
    bool& pressed = romActionPressed[static_cast<std::size_t>(action)];
    const bool was = pressed;
    pressed = false;
    return was;
}
