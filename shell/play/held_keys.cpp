/*
 * Overwrites the restored state's keys before the machine is drawn again.
 */
#include "shell/play/held_keys.h"

void HeldKeys::showRestored(Machine& machine) const {
    std::memcpy(machine.keys, keys_, sizeof keys_);
    machine.stateRestored();
    machine.displayChanged = false;
    machine.host->renderFrame(machine);
}
