/*
 * Joins the stored key maps to the event intake behind the library's public calls. JV_Init lays
 * the stored map over the default bindings and starts the intake, which then answers the reads
 * directly. The map functions switch librarySetup.current between a rom's own map and forAllRoms,
 * the one to fall back on.
 */
#include "platform/input_library/joyvex.h"

#include "platform/input_library/event_intake.h"
#include "platform/input_library/library.h"
#include "platform/input_library/map_store.h"

#include <SDL.h>

LibrarySetup librarySetup;

// takeEdges binds the record's array by reference, so both sizes must agree.
static_assert(BufferedInput::slotCount == slotCount);

namespace {

// The failures JV_Init can report, in DirectInput's codes.
constexpr std::int32_t invalidParameter = static_cast<std::int32_t>(0x80070057); // E_INVALIDARG
constexpr std::int32_t notInitialized = static_cast<std::int32_t>(0x80070015);   // not ready
constexpr std::int32_t ok = 0;

} // namespace

std::int32_t JV_Init(const InputConfig* config) {
    // Stops a running library first, so a failure below leaves it stopped, not on its old
    // configuration.
    JV_Destroy();
    if (config == nullptr || config->window == nullptr) {
        return invalidParameter;
    }
    // Input arrives through SDL's events, which come with its video.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return notInitialized;
    }
    ControlMap defaults;
    if (!defaultControlMap(*config, &defaults)) {
        return invalidParameter;
    }
    librarySetup.registryKey = config->registryKey != nullptr ? config->registryKey : "";
    librarySetup.defaults = defaults;
    librarySetup.current = std::move(defaults);
    if (!librarySetup.registryKey.empty()) {
        // The result can be ignored: on failure `current` still holds the defaults.
        loadControlMap(librarySetup.registryKey.c_str(), &librarySetup.current);
    }
    librarySetup.forAllRoms = librarySetup.current;
    startIntake(librarySetup.current);
    librarySetup.running = true;
    return ok;
}

std::string JV_SlotKeyName(int slot) {
    // Actions may share a slot: code 28 is slot 6 + (28 - 9) = 25 for both shift keys, and the
    // first binding that has a key names it.
    for (const Binding& binding : librarySetup.current.bindings) {
        if (binding.slot != slot || binding.key == SDL_SCANCODE_UNKNOWN) {
            continue;
        }
        // A key the layout gives no character names itself by its place.
        const char* name = SDL_GetKeyName(SDL_GetKeyFromScancode(binding.key));
        return *name != '\0' ? name : SDL_GetScancodeName(binding.key);
    }
    return "";
}

std::int32_t JV_GetBufferedData(BufferedInput* record, std::uint32_t, std::uint32_t) {
    // A null record takes nothing, leaving the edges for the next read.
    if (record != nullptr) {
        takeEdges(record->slots);
    }
    return ok;
}

bool JV_AnyPressSince() {
    return takeAnyPress();
}

void JV_Destroy() {
    if (!librarySetup.running) {
        return;
    }
    stopIntake();
    librarySetup = LibrarySetup{};
}

bool keepControlMap(const ControlMap& map) {
    librarySetup.current = map;
    // While a rom plays on its own map, the general one must stay as it was for the next rom.
    if (librarySetup.romKey.empty()) {
        librarySetup.forAllRoms = map;
    }
    applyControlMap(map);
    return saveControlMap(controlMapKey().c_str(), map);
}

const std::string& controlMapKey() {
    return librarySetup.romKey.empty() ? librarySetup.registryKey : librarySetup.romKey;
}

bool useRomControlMap(const std::string& romKey) {
    // A failed load leaves this copy untouched, so it falls back to the general map.
    ControlMap map = librarySetup.forAllRoms;
    // A rom's map is read over the one for all roms, as that one is over the defaults.
    const bool own = !romKey.empty() && loadControlMap(romKey.c_str(), &map);
    librarySetup.romKey = own ? romKey : std::string();
    librarySetup.current = map;
    if (librarySetup.running) {
        applyControlMap(map);
    }
    return own;
}

// The bindings stay the same, so the intake needs no update; only where later changes are stored
// moves.
bool keepControlMapForRom(const std::string& romKey) {
    if (!saveControlMap(romKey.c_str(), librarySetup.current)) {
        return false;
    }
    librarySetup.romKey = romKey;
    return true;
}
