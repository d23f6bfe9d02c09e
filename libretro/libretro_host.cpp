/*
 * Renders the frame's sound as a pattern or plain tone, by the machine's profile.
 */
#include "libretro/libretro_host.h"

void LibretroHost::frameSound(Machine& machine, bool sounding) {
    if (profileInfo(machine.profile).xoChip) {
        audio_.renderPattern(machine, sounding);
    } else {
        audio_.renderTone(sounding);
    }
    soundRendered = true;
}
