#pragma once

#include "platform/input_library/pad_control.h"

#include <SDL_scancode.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct InputConfig;

// Which key and which gamepad control drive each action. The library's own actions come
// first (slots 0-5), then the application's actions in the order of its action map; two
// actions may share a slot (the two shift keys both feed code 28).
struct Binding {
    int slot;
    std::string name; // shown in the configuration screen, with its heading and purpose
    std::string heading;
    std::string purpose;
    std::string storeName; // the entry of the stored map, which never changes
    SDL_Scancode key;
    PadControl pad;
};

struct ControlMap {
    std::vector<Binding> bindings;
};

// The slots of the application's actions begin here: slot 6 + the index of the action's code
// in the configuration's list of codes.
inline constexpr int firstApplicationSlot = 6;
inline constexpr int slotCount = 48;

// A set of slots, bit N for slot N.
using SlotMask = std::uint64_t;
static_assert(slotCount <= 64);

// The library's escape action: it leaves a running rom, so it must always have a key.
inline constexpr int escapeSlot = 5;

// The bindings before anyone remapped them: the action map's keys, and the gamepad's
// D-pad and face buttons on the keypad, the left stick on the menu's moves, Start on
// "Key Enter" and Back on escape. False when the configuration names no action map or an
// action whose code it does not list.
bool defaultControlMap(const InputConfig& config, ControlMap* map);

// Binds `key` to the binding at `index`, taking it from any other action, so that one key
// never drives two actions (the menu would see only the keypad's).
void assignKey(ControlMap* map, std::size_t index, SDL_Scancode key);

// The same for a gamepad control.
void assignPad(ControlMap* map, std::size_t index, PadControl pad);
