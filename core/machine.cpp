/*
 * Switches a machine between profiles and font sets and passes messages to its host, halting the
 * machine first when the kind of message asks for it.
 */
#include "core/machine.h"

#include "core/display.h"
#include "core/fonts.h"

#include <cstring>

void Machine::raiseMessage(const char* text, MessageKind kind) {
    if (haltsMachine(kind)) {
        halted = true;
    }
    host->showMessage(text, kind);
}

void Machine::setProfile(Profile newProfile, const Quirks& newQuirks) {
    // Taken before the quirks are replaced: once they are, nothing tells which grid the picture
    // was drawn on.
    const bool wasOnLargeGrid = onLargeGrid();
    profile = newProfile;
    quirks = newQuirks;
    memoryLimit = profileInfo(newProfile).memorySize;
    useFonts(profileInfo(newProfile).fonts);
    if (onLargeGrid() != wasOnLargeGrid) {
        moveLowResPicture(*this, wasOnLargeGrid);
        if (host != nullptr) {
            host->updateDisplayGeometry(*this);
        }
    }
}

void Machine::useFonts(FontSet newFonts) {
    if (newFonts == fonts) {
        return;
    }
    fonts = newFonts;
    std::memset(memory, 0, fontAreaSize);
    installFonts(memory, fonts);
}
