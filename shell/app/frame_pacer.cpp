#include "shell/app/frame_pacer.h"

#include <thread>

namespace {

class SteadyFrameClock final : public FrameClock {
  public:
    TimePoint now() override { return std::chrono::steady_clock::now(); }
    void sleepUntil(TimePoint deadline) override { std::this_thread::sleep_until(deadline); }
};

} // namespace

FrameClock& systemFrameClock() {
    static SteadyFrameClock clock;
    return clock;
}

void FramePacer::waitForNextFrame() {
    const FrameClock::TimePoint now = clock->now();
    if (!started || now - due > framesToCatchUp * framePeriod) {
        started = true;
        due = now;
    } else if (now < due) {
        clock->sleepUntil(due);
    }
    due += framePeriod;
}
