#pragma once

#include "platform/input_library/control_map.h"

#include <string>

// What JV_Init keeps of its configuration, for the configuration screen.
struct LibrarySetup {
    bool running = false;
    std::string registryKey;
    ControlMap defaults; // the action map's own bindings, for "Restore defaults"
    ControlMap current;  // what the keys and controls drive now
};

// Main thread only: JV_Init, JV_ConfigDevices and JV_Destroy.
extern LibrarySetup librarySetup;
