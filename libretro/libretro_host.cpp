#include "libretro/libretro_host.h"

#include <cstring>

void LibretroHost::showMessage(const char* text, MessageKind kind) {
    if (!haltsMachine(kind)) {
        return; // feedback and the menu belong to the desktop's overlay
    }
    haltText = text;
    const std::size_t lineLength = std::strlen(criticalExitLine);
    if (haltText.size() >= lineLength &&
        haltText.compare(haltText.size() - lineLength, lineLength, criticalExitLine) == 0) {
        haltText.resize(haltText.size() - lineLength);
    }
}

void LibretroHost::frameSound(Machine& machine, bool sounding) {
    if (profileInfo(machine.profile).xoChip) {
        audio_.renderPattern(machine, sounding);
    } else {
        audio_.renderTone(sounding);
    }
    soundRendered = true;
}
