#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The input library: keyboard and game controllers turned into the actions of an action map,
// reported as edges ("went down", "went up") since the previous read by any caller.

struct SDL_Window;

// One action of an action map: the application's code for it, the control it is bound to by
// default (a keyboard semantic: 0x81000400 | the key's scan code, 0x8100042D for X), flags,
// and for the configuration screen its name, the heading it is listed under and what it does.
struct InputAction {
    std::uint32_t code;
    std::uint32_t semantic;
    std::uint32_t flags;
    const char* name;
    const char* heading;
    const char* purpose;
};

// The keyboard semantic of a DirectInput key code (the key's set 1 scan code).
constexpr std::uint32_t keyboardSemantic(std::uint8_t dik) {
    return 0x81000400u | dik;
}

// Tavik's one action map, "Default": the keypad keys 0-F (codes 9-24), the menu's select (25),
// two stepping actions (26, 27), the save modifier on the two shift keys (both 28), the nine
// save-state slots (29-37), the screenshot (38), fast forward (39), the running rom's restart
// (40), mute (41), speed indicator (42) and keys view (43), pause (44), the debugger's page up
// (45), page down (46) and breakpoint toggle (47), rewind (48), and the Alt (49) and Control (50)
// modifiers, each on both of its keys.
inline constexpr std::uint32_t actionCount = 47;
extern const InputAction actionTable[actionCount];

struct ActionMap {
    const char* name;
    std::uint32_t count;
    const InputAction* actions;
};

// What the program hands to JV_Init; the library copies what it keeps.
struct InputConfig {
    SDL_Window* window = nullptr;
    const char* appName = nullptr;
    const char* registryKey = nullptr;
    std::vector<ActionMap> actionMaps;
    std::vector<std::uint32_t> actionCodes;
    std::uint32_t reserved = 0;
    std::uint32_t genre = 0;
    std::uint32_t genreControls[3] = {};
    std::uint32_t bufferSize = 0;
    std::uint8_t options = 0;
};

// One byte per slot: bufferedWentDown when the slot's control went down since the previous
// read, bufferedWentUp when it went up since then. Slots 0-5 are the library's own actions
// (2 up, 3 down, 5 escape); slots 6-47 are the codes 9-50 of the action map in order.
struct BufferedInput {
    static constexpr int slotCount = 48;
    std::uint8_t slots[slotCount];
};
inline constexpr std::uint8_t bufferedWentDown = 0x80;
inline constexpr std::uint8_t bufferedWentUp = 0x40;

// Starts the library for `config`; negative on failure (no window, no input at all).
std::int32_t JV_Init(const InputConfig* config);

// Fills `record` (zeroed by the caller) with the edges since the previous read by any caller.
// Safe from two threads, and before JV_Init or after JV_Destroy (nothing is then reported).
std::int32_t JV_GetBufferedData(BufferedInput* record, std::uint32_t reserved1,
                                std::uint32_t reserved2);

// Whether any key (repeats aside), gamepad button or mouse button went down since the previous
// call, whether an action is bound to it or not: "press any key". Safe from any thread; false
// before JV_Init and after JV_Destroy.
bool JV_AnyPressSince();

// The key that drives `slot` now, by what it reads on the keyboard's layout ("Q" on a QWERTY
// keyboard, "A" on an AZERTY one for the same key); empty when no key does, or before JV_Init.
// Main thread only.
std::string JV_SlotKeyName(int slot);

// Stops the library; safe when JV_Init never ran or failed.
void JV_Destroy();
