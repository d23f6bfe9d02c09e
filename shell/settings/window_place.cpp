/*
 * Carries the window's place between runs: loadWindowPlace reads four numbers and hands them to
 * the window, and saveWindowPlace writes them back when the window has moved or changed size. The
 * caller's `stored` links the two, holding the place last read or written.
 */
#include "shell/settings/window_place.h"

#include "platform/registry/registry.h"
#include "platform/window/window_mode.h"
#include "shell/app/program.h"
#include "shell/settings/settings_store.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* placeValues[] = {"Window x", "Window y", "Window width", "Window height"};

// The order here has to match placeValues, as one index serves both.
int* field(WindowPlace& place, std::size_t index) {
    int* fields[] = {&place.x, &place.y, &place.width, &place.height};
    return fields[index];
}

} // namespace

void loadWindowPlace(WindowPlace& stored) {
    RegistryKey* key = regOpenKey(settingsKey);
    if (key == nullptr) {
        return;
    }
    WindowPlace place;
    bool complete = true;
    for (std::size_t i = 0; i < std::size(placeValues); ++i) {
        std::uint32_t value = 0;
        // After one failed query the rest are skipped, and the zeros this leaves are dropped with
        // the whole place.
        complete = complete && regQueryDword(key, placeValues[i], &value);
        // A place left of or above the first display is stored as its 32-bit complement.
        *field(place, i) = static_cast<std::int32_t>(value);
    }
    regCloseKey(key);
    if (complete) {
        stored = place;
        setWindowedPlace(place);
    }
}

void saveWindowPlace(WindowPlace& stored) {
    WindowPlace place;
    if (!windowedPlace(&place) || place == stored) {
        return;
    }
    RegistryKey* key = openSettingsKeyForWriting();
    if (key == nullptr) {
        return;
    }
    std::vector<std::pair<std::string, std::string>> values;
    for (std::size_t i = 0; i < std::size(placeValues); ++i) {
        // A negative x goes out unsigned: -5 is stored as 4294967291 and loads as -5 again.
        values.emplace_back(placeValues[i],
                            std::to_string(static_cast<std::uint32_t>(*field(place, i))));
    }
    if (regSetValues(key, values)) {
        stored = place;
    }
    regCloseKey(key);
}
