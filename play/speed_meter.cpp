#include "play/speed_meter.h"

#include <cstdio>

namespace {

using std::chrono::duration;

constexpr std::chrono::seconds period{1};
// A gap this long between two passes is no pass of a running rom: the count starts again.
constexpr std::chrono::milliseconds longGap{250};
constexpr double ticksPerSecond = 60.0;

std::string profileName(const Machine& machine) {
    return std::string(profileInfo(machine.profile).displayName);
}

} // namespace

std::string speedLineWaiting(const Machine& machine) {
    return profileName(machine) + ", measuring...";
}

void SpeedMeter::restart(TimePoint now) {
    start = now;
    last = now;
    instructions = 0;
    frames = 0;
    ticks = 0;
    untilTick = 0;
}

std::optional<std::string> SpeedMeter::count(const Machine& machine, std::uint64_t ran,
                                             std::uint64_t shown, TimePoint now) {
    if (now - last > longGap) {
        restart(now);
        return std::nullopt;
    }
    last = now;
    instructions += ran;
    frames += shown;
    if (machine.timing == Timing::realTime) {
        // Each real-time frame ticks the timers once.
        ticks += shown;
    } else {
        // A tick every `registerDelay` instructions, on every one with a delay of 0.
        const std::uint64_t delay =
            machine.registerDelay > 0 ? static_cast<std::uint64_t>(machine.registerDelay) : 1;
        const std::uint64_t total = untilTick + ran;
        ticks += total / delay;
        untilTick = total % delay;
    }
    const double seconds = duration<double>(now - start).count();
    if (now - start < period) {
        return std::nullopt;
    }
    char line[160];
    std::snprintf(line, sizeof line, "%.0f fps, %.0f instructions/s, %s, %.0f %% of real time",
                  static_cast<double>(frames) / seconds,
                  static_cast<double>(instructions) / seconds, profileName(machine).c_str(),
                  100.0 * static_cast<double>(ticks) / ticksPerSecond / seconds);
    const std::size_t carried = untilTick;
    restart(now);
    untilTick = carried;
    return std::string(line);
}
