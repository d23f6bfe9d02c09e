#pragma once

#include <chrono>

// Real-time frames at 60 a second by the wall clock. Between two frames the caller sleeps until
// the next one is due; a present that waited for the screen's refresh has used up part of that
// time already, so the sleep is shorter or none.

// The clock the frames are paced by; tests give one of their own.
class FrameClock {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual TimePoint now() = 0;
    virtual void sleepUntil(TimePoint deadline) = 0;

  protected:
    ~FrameClock() = default;
};

// The steady clock, and a sleep of the thread.
class SteadyFrameClock final : public FrameClock {
  public:
    TimePoint now() override;
    void sleepUntil(TimePoint deadline) override;
};

inline constexpr std::chrono::nanoseconds framePeriod{1'000'000'000 / 60};

class FramePacer {
  public:
    explicit FramePacer(FrameClock& clock) : clock(&clock) {}

    // Returns when the next frame is due, having slept until then. The first frame after a
    // restart is due at once, and so is one that a stall has put more than a few frames behind:
    // the frames that follow are then counted from it rather than run back to back to catch up.
    void waitForNextFrame();

    // The next frame is due at once: emulation starts or resumes.
    void restart() { started = false; }

  private:
    static constexpr int framesToCatchUp = 4;

    FrameClock* clock;
    FrameClock::TimePoint due{};
    bool started = false;
};
