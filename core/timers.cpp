#include "core/timers.h"

#include "core/machine.h"
#include "core/settings.h"

std::uint32_t stepCounter = 0;

namespace {

bool tickTimers() {
    const bool soundEnds = machine.soundTimer == 1;
    if (machine.delayTimer != 0) {
        --machine.delayTimer;
    }
    if (machine.soundTimer != 0) {
        --machine.soundTimer;
    }
    return soundEnds;
}

} // namespace

bool runTimerDivider() {
    bool beep = false;
    // At-or-above rather than equal: a delay lowered below the count already reached ticks at
    // once instead of waiting for the 32-bit count to wrap around.
    if (stepCounter >= static_cast<std::uint32_t>(settings.registerDelay)) {
        beep = tickTimers();
        stepCounter = 0;
    }
    ++stepCounter;
    return beep;
}
