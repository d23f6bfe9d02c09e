#pragma once

#include "core/machine.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// What the speed indicator says: frames and instructions per second, the profile, and how fast
// the machine's time runs against the wall clock, 60 timer ticks making one second. Counted
// over a second of the wall clock at a time; the time points are handed in, so that nothing
// here reads a clock.
class SpeedMeter {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // Counting starts afresh at `now`: nothing counted before belongs to the next line.
    void restart(TimePoint now);

    // One pass of the loop: `instructions` ran, and `frames` real-time frames or, in classic
    // timing, pictures were shown. After a second or more since the count began, the line for
    // it, and counting begins again; nothing before. A pass long after the one before (the
    // menu, a dialog in between) starts the count again instead.
    std::optional<std::string> count(const Machine& machine, std::uint64_t instructions,
                                     std::uint64_t frames, TimePoint now);

  private:
    TimePoint start{};
    TimePoint last{};
    std::uint64_t instructions = 0;
    std::uint64_t frames = 0;
    std::uint64_t ticks = 0;
    std::uint64_t untilTick = 0; // classic timing: instructions left to the next timer tick
};

// The line shown before the first second is counted: the profile alone.
std::string speedLineWaiting(const Machine& machine);
