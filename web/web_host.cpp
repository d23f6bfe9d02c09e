#include "web/web_host.h"

#include <cstring>

void WebHost::showMessage(const char* text, MessageKind kind) {
    if (!haltsMachine(kind)) {
        return; // the feedback and the menu belong to the desktop's overlay
    }
    // The page has no program to leave: its fault box offers a restart instead.
    message = text;
    const std::size_t lineLength = std::strlen(criticalExitLine);
    if (message.size() >= lineLength &&
        message.compare(message.size() - lineLength, lineLength, criticalExitLine) == 0) {
        message.resize(message.size() - lineLength);
    }
}

void WebHost::frameSound(Machine& machine, bool sounding) {
    if (profileInfo(machine.profile).xoChip) {
        patternSamples = audio.renderPattern(sampleRate, machine, sounding);
    }
}

void WebHost::refreshKeys(Machine& machine) {
    for (int key = 0; key < 16; ++key) {
        machine.keys[key] = static_cast<std::uint8_t>(keypad >> key & 1);
    }
}
