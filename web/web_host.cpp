/*
 * Renders XO-CHIP sound for the page and unpacks its key mask.
 */
#include "web/web_host.h"

void WebHost::frameSound(Machine& machine, bool sounding) {
    if (profileInfo(machine.profile).xoChip) {
        patternSamples = audio.renderPattern(sampleRate, machine, sounding);
    }
}

void WebHost::refreshKeys(Machine& machine) {
    for (int key = 0; key < 16; ++key) {
        // The shift binds before the mask: keypad 0x0005 sets keys 0 and 2.
        machine.keys[key] = static_cast<std::uint8_t>(keypad >> key & 1);
    }
}
