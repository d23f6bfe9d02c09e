#include "core/machine.h"

#include "core/display.h"

void Machine::raiseMessage(const char* text, MessageKind kind) {
    if (haltsMachine(kind)) {
        halted = true;
    }
    host->showMessage(text, kind);
}

void Machine::setProfile(Profile newProfile, SpriteEdges edges) {
    const bool wasOnLargeGrid = onLargeGrid();
    profile = newProfile;
    quirks = quirksOf(newProfile);
    quirks.spriteEdges = edges;
    memoryLimit = profileInfo(newProfile).memorySize;
    if (onLargeGrid() != wasOnLargeGrid) {
        moveLowResPicture(*this, wasOnLargeGrid);
        if (host != nullptr) {
            host->updateDisplayGeometry(*this);
        }
    }
}
