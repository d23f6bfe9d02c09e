#pragma once

#include "platform/input_library/control_map.h"

#include <string>

// What JV_Init keeps of its configuration, for the key configuration screen (platform/dialogs).
struct LibrarySetup {
    bool running = false;
    std::string registryKey;
    ControlMap defaults; // the action map's own bindings, for "Restore defaults"
    ControlMap current;  // what the keys and controls drive now
    // Where `current` is kept: a rom's key while the rom plays on a map of its own, else empty
    // (the library's own key); and the map for all roms, which a rom's map replaces meanwhile.
    std::string romKey;
    ControlMap forAllRoms;
};

// Main thread only: JV_Init, keepControlMap and JV_Destroy.
extern LibrarySetup librarySetup;

// Makes `map` the one that drives the slots from now on and stores it under the library's key.
// False when it could not be stored: it then holds until the library stops.
bool keepControlMap(const ControlMap& map);

// The key the map in effect is kept under: the rom's while it plays on a map of its own, else
// the library's own.
const std::string& controlMapKey();

// A rom starts: where its key (`romKey`, a file of the rom's own settings) keeps a readable map,
// the keys and controls drive that map and the key configuration screen keeps its changes
// there; otherwise, and for an empty `romKey`, the map under the library's own key. True when
// the rom's map drives them.
bool useRomControlMap(const std::string& romKey);

// The map in effect becomes the rom's own too: stored under `romKey`, where its changes are
// kept from then on. False, with nothing changed, when it could not be stored.
bool keepControlMapForRom(const std::string& romKey);
