#include "core/machine.h"

bool Machine::runTimerDivider() {
    bool beep = false;
    // At-or-above rather than equal: a delay lowered below the count already reached ticks at
    // once instead of waiting for the 32-bit count to wrap around.
    if (stepCounter >= static_cast<std::uint32_t>(registerDelay)) {
        beep = soundTimer == 1;
        tickTimers();
        stepCounter = 0;
    }
    ++stepCounter;
    return beep;
}
