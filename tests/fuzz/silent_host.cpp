// The core's host functions for the rom fuzzer: no window, no sound, no box. A critical message
// halts the machine, as the overlay does in the program.
#include "core/host.h"
#include "core/machine.h"

void showMessage(const char*, std::uint8_t flags, int, std::uint32_t) {
    if ((flags & 128) != 0) {
        appState.haltedOnError = true;
    }
}

void renderFrame() {}

void updateDisplayGeometry() {}

int firstHeldKey() {
    return machine.lowestHeldKey();
}

void showErrorBox(const char*) {}
