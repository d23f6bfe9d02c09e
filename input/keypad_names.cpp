/*
 * Finds a keypad key's keyboard name by searching the current bindings for its action name.
 */
#include "input/keypad_names.h"

#include "platform/input_library/library.h"

#include <SDL_keyboard.h>

std::string keypadKeyName(int key) {
    // The range check also protects the digit lookup below; key 13 becomes "Key D".
    if (!librarySetup.running || key < 0 || key > 15) {
        return {};
    }
    // The keypad's actions are named by their key's digit (input/action_table.cpp).
    const std::string action = std::string("Key ") + "0123456789ABCDEF"[key];
    for (const Binding& binding : librarySetup.current.bindings) {
        if (binding.name == action && binding.key != SDL_SCANCODE_UNKNOWN) {
            return SDL_GetScancodeName(binding.key);
        }
    }
    return {};
}
