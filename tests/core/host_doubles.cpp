// Recording stand-ins for the host functions that the program's presentation, input and dialog
// layers define.
#include "tests/core/host_doubles.h"

#include "core/host.h"
#include "core/machine.h"

HostRecord host;

void showMessage(const char* text, std::uint8_t flags, int, std::uint32_t) {
    host.messages.push_back({text, flags});
    // The overlay halts the machine for every critical message.
    if ((flags & 128) != 0) {
        appState.haltedOnError = true;
    }
}

void renderFrame() {
    ++host.renderedFrames;
}

void updateDisplayGeometry() {
    ++host.geometryUpdates;
}

int firstHeldKey() {
    return machine.lowestHeldKey();
}

void showErrorBox(const char* text) {
    host.errorBoxes.push_back(text);
}
