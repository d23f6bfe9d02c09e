/*
 * Builds the bindings that an action map starts with and edits single entries later.
 * defaultControlMap lists the library's own actions from one table, then goes through the
 * configuration's actions, working out slot, store name and key and searching the second table for
 * a gamepad control. The two assign functions change such a list in place. Nothing is kept between
 * calls: the tables are constant and the map belongs to the caller.
 */
#include "platform/input_library/control_map.h"

#include "platform/input_library/joyvex.h"
#include "platform/input_library/scancodes.h"

#include <algorithm>

namespace {

// The library's own actions, listed under "Menu". Slot 4 is the library's too, but nothing
// reads it, so nothing feeds it.
struct OwnAction {
    int slot;
    const char* storeName;
    const char* name;
    const char* purpose;
    SDL_Scancode key;
    PadControl pad;
};
const OwnAction ownActions[] = {
    {2, "Menu up", "Up", "Moves the menu's highlight up", SDL_SCANCODE_UP,
     padAxis(SDL_CONTROLLER_AXIS_LEFTY, false)},
    {3, "Menu down", "Down", "Moves the menu's highlight down", SDL_SCANCODE_DOWN,
     padAxis(SDL_CONTROLLER_AXIS_LEFTY, true)},
    {0, "Menu left", "Left", "Does nothing yet", SDL_SCANCODE_LEFT,
     padAxis(SDL_CONTROLLER_AXIS_LEFTX, false)},
    {1, "Menu right", "Right", "Does nothing yet", SDL_SCANCODE_RIGHT,
     padAxis(SDL_CONTROLLER_AXIS_LEFTX, true)},
    {escapeSlot, "Escape", "Escape", "Leaves the running rom for the menu; at the menu, quits",
     SDL_SCANCODE_ESCAPE, padButton(SDL_CONTROLLER_BUTTON_BACK)},
};
constexpr const char* ownHeading = "Menu";

// The gamepad's controls on the application's slots. The menu tests the keypad first, so a
// control that fed a keypad key could not drive the menu: the D-pad plays (keypad 2, 8, 4
// and 6, the usual directions of CHIP-8 games) while the left stick moves through the menu.
struct PadDefault {
    int slot;
    PadControl pad;
};
// Counts on past key F: 0x10 gives slot 22, the one after F's 21.
constexpr int keypad(int k) {
    return firstApplicationSlot + k;
}
const PadDefault padDefaults[] = {
    {keypad(0x2), padButton(SDL_CONTROLLER_BUTTON_DPAD_UP)},
    {keypad(0x8), padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN)},
    {keypad(0x4), padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT)},
    {keypad(0x6), padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)},
    {keypad(0x5), padButton(SDL_CONTROLLER_BUTTON_A)},
    {keypad(0x0), padButton(SDL_CONTROLLER_BUTTON_B)},
    {keypad(0x7), padButton(SDL_CONTROLLER_BUTTON_X)},
    {keypad(0x9), padButton(SDL_CONTROLLER_BUTTON_Y)},
    {keypad(0x1), padButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER)},
    {keypad(0x3), padButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)},
    {keypad(0x10), padButton(SDL_CONTROLLER_BUTTON_START)}, // "Key Enter", the menu's select
};

// A keyboard semantic carries the key's DirectInput code in its low byte.
SDL_Scancode keyOfSemantic(std::uint32_t semantic) {
    // 0x8100042D without its low byte is 0x81000400, so 0x2D is looked up; a semantic of another
    // kind leaves the action without a key.
    bool keyboard = (semantic & 0xFFFFFF00u) == keyboardSemantic(0);
    return keyboard ? scancodeFromDik(semantic & 0xFF) : SDL_SCANCODE_UNKNOWN;
}

PadControl padDefaultFor(int slot) {
    for (const PadDefault& entry : padDefaults) {
        if (entry.slot == slot) {
            return entry.pad;
        }
    }
    return PadControl{};
}

} // namespace

// Uses the first action map only. The bindings grow in a local list that is moved out at the end,
// so a false return leaves `map` as it was.
bool defaultControlMap(const InputConfig& config, ControlMap* map) {
    if (config.actionMaps.empty()) {
        return false;
    }
    std::vector<Binding> bindings;
    for (const OwnAction& action : ownActions) {
        bindings.push_back({action.slot, action.name, ownHeading, action.purpose, action.storeName,
                            action.key, action.pad});
    }
    const ActionMap& actionMap = config.actionMaps.front();
    for (std::uint32_t i = 0; i < actionMap.count; ++i) {
        const InputAction& action = actionMap.actions[i];
        auto code = std::find(config.actionCodes.begin(), config.actionCodes.end(), action.code);
        // With the codes 9 to 50 listed in order, code 28 has index 19 and gets slot 25. An
        // unlisted code yields the end iterator, which the next test rejects, as it does a slot
        // that would overrun the per-slot arrays.
        int slot = firstApplicationSlot + static_cast<int>(code - config.actionCodes.begin());
        if (code == config.actionCodes.end() || slot >= slotCount) {
            return false;
        }
        std::string codeName = "Code " + std::to_string(action.code);
        // Counts the bindings already on this slot, so that the second shift key is stored as
        // "Code 28 #2" and store names stay distinct.
        int earlier = static_cast<int>(std::count_if(
            bindings.begin(), bindings.end(), [&](const Binding& b) { return b.slot == slot; }));
        std::string storeName =
            earlier == 0 ? codeName : codeName + " #" + std::to_string(earlier + 1);
        std::string name =
            action.name != nullptr && action.name[0] != '\0' ? action.name : storeName;
        // Without this test both bindings of a shared slot would claim the same default control.
        PadControl pad = earlier == 0 ? padDefaultFor(slot) : PadControl{};
        bindings.push_back({slot, name, action.heading != nullptr ? action.heading : "",
                            action.purpose != nullptr ? action.purpose : "", storeName,
                            keyOfSemantic(action.semantic), pad});
    }
    map->bindings = std::move(bindings);
    return true;
}

// The key is cleared everywhere before it is set, even at `index`, so giving an action the key it
// already has changes nothing. `index` must lie within the list, or at() throws.
void assignKey(ControlMap* map, std::size_t index, SDL_Scancode key) {
    for (Binding& binding : map->bindings) {
        if (binding.key == key) {
            binding.key = SDL_SCANCODE_UNKNOWN;
        }
    }
    map->bindings.at(index).key = key;
}

// Passing an empty PadControl unbinds the entry.
void assignPad(ControlMap* map, std::size_t index, PadControl pad) {
    for (Binding& binding : map->bindings) {
        if (binding.pad == pad) {
            binding.pad = PadControl{};
        }
    }
    map->bindings.at(index).pad = pad;
}
