/*
 * Paces frames against a running deadline, sleeping only when early.
 */
#include "shell/app/frame_pacer.h"

#include <thread>

FrameClock::TimePoint SteadyFrameClock::now() {
    return std::chrono::steady_clock::now();
}

void SteadyFrameClock::sleepUntil(TimePoint deadline) {
    std::this_thread::sleep_until(deadline);
}

void FramePacer::waitForNextFrame() {
    const FrameClock::TimePoint now = clock->now();
    if (!started || now - due > framesToCatchUp * framePeriod) {
        started = true;
        due = now;
    } else if (now < due) {
        clock->sleepUntil(due);
    }
    // Counted from the deadline, not from the present time, so small delays don't add up.
    due += framePeriod;
}
