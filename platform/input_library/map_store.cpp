#include "platform/input_library/map_store.h"

#include "platform/registry/registry.h"

#include <SDL_keyboard.h>
#include <cstdlib>

namespace {

constexpr const char* mapGroup = "Key map";

// A key is stored under SDL's name when that name brings back this key and no other, and as
// "#<scancode>" otherwise: SDL leaves some keys nameless, gives scancode 158 the name "Return"
// of scancode 40, and names scancode 50 "#", which reads as the start of a number.
std::string keyName(SDL_Scancode key) {
    if (key == SDL_SCANCODE_UNKNOWN) {
        return "";
    }
    std::string name = SDL_GetScancodeName(key);
    if (!name.empty() && name[0] != '#' && SDL_GetScancodeFromName(name.c_str()) == key) {
        return name;
    }
    return "#" + std::to_string(static_cast<int>(key));
}

// A lone "#" is SDL's own name of scancode 50, as earlier versions stored it.
bool parseKey(const std::string& name, SDL_Scancode* key) {
    if (name.empty()) {
        *key = SDL_SCANCODE_UNKNOWN;
        return true;
    }
    if (name[0] == '#' && name.size() > 1) {
        if (name[1] < '0' || name[1] > '9') {
            return false;
        }
        char* end = nullptr;
        long number = std::strtol(name.c_str() + 1, &end, 10);
        if (*end != '\0' || number <= SDL_SCANCODE_UNKNOWN || number >= SDL_NUM_SCANCODES) {
            return false;
        }
        *key = static_cast<SDL_Scancode>(number);
        return true;
    }
    *key = SDL_GetScancodeFromName(name.c_str());
    return *key != SDL_SCANCODE_UNKNOWN;
}

// Gamepad names never hold ';', key names may (the semicolon key is ";"): split at the last.
bool parseEntry(const std::string& text, SDL_Scancode* key, PadControl* pad) {
    std::string::size_type separator = text.rfind(';');
    return separator != std::string::npos && parseKey(text.substr(0, separator), key) &&
           parsePadControl(text.substr(separator + 1), pad);
}

} // namespace

bool loadControlMap(const char* registryKey, ControlMap* map) {
    RegistryKey* key = regOpenKey(registryKey);
    if (key == nullptr) {
        return false;
    }
    ControlMap stored = *map;
    bool found = false;
    bool readable = true;
    for (Binding& binding : stored.bindings) {
        std::string text;
        if (regQueryString(key, mapGroup, binding.storeName.c_str(), &text)) {
            found = true;
            readable = readable && parseEntry(text, &binding.key, &binding.pad);
        }
    }
    regCloseKey(key);
    if (!found || !readable) {
        return false;
    }
    *map = std::move(stored);
    return true;
}

bool saveControlMap(const char* registryKey, const ControlMap& map) {
    RegistryKey* key = regCreateKey(registryKey);
    if (key == nullptr) {
        return false;
    }
    std::vector<std::pair<std::string, std::string>> entries;
    for (const Binding& binding : map.bindings) {
        entries.emplace_back(binding.storeName,
                             keyName(binding.key) + ";" + padControlName(binding.pad));
    }
    bool written = regSetGroup(key, mapGroup, entries);
    regCloseKey(key);
    return written;
}
