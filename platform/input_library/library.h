#pragma once

#include "platform/input_library/control_map.h"

#include <string>

// What JV_Init keeps of its configuration, for the key configuration screen (platform/dialogs).
struct LibrarySetup {
    bool running = false;
    std::string registryKey;
    ControlMap defaults; // the action map's own bindings, for "Restore defaults"
    ControlMap current;  // what the keys and controls drive now
};

// Main thread only: JV_Init, keepControlMap and JV_Destroy.
extern LibrarySetup librarySetup;

// Makes `map` the one that drives the slots from now on and stores it under the library's key.
// False when it could not be stored: it then holds until the library stops.
bool keepControlMap(const ControlMap& map);
