#include "core/machine.h"

void Machine::raiseMessage(const char* text, MessageKind kind) {
    if (haltsMachine(kind)) {
        halted = true;
    }
    host->showMessage(text, kind);
}
