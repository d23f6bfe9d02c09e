#include "shell/rewind.h"

#include "core/history.h"
#include "input/key_state.h"
#include "shell/held_keys.h"
#include "shell/held_mode.h"
#include "shell/program.h"

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace {

using Microseconds = std::chrono::microseconds;

constexpr Microseconds keptPlay = std::chrono::seconds(60);
constexpr std::size_t keptBytes = std::size_t{64} << 20;
constexpr std::uint32_t instructionsPerState = 1000;
// More time than this between two states was not play (the menu, the debugger, a dialog): it
// counts as this much.
constexpr Microseconds longestStep{100'000};

StateHistory played{{.bytes = keptBytes, .span = keptPlay.count()}};
FrameClock* playClock = &systemFrameClock();

// The play time of the newest state kept (or of the state rewind reached), in microseconds,
// the wall time it was kept at, and the classic instructions run since.
std::int64_t playTime = 0;
FrameClock::TimePoint keptAt{};
bool keptOne = false;
std::uint32_t instructionsSince = 0;

HeldMode rewinding;
// Where rewind started, in wall time and in play time.
FrameClock::TimePoint rewindStart{};
std::int64_t rewindFrom = 0;

} // namespace

void setRewindClock(FrameClock& frameClock) {
    playClock = &frameClock;
}

bool rewindPass(FramePacer& pacer) {
    Machine& machine = program.machine;
    switch (rewinding.follow(rewindHeld() && !machine.halted, machine, pacer)) {
    case HeldMode::Change::started:
        // The first pass shows the frame before at once, the next ones each a frame later.
        rewindStart = playClock->now() - framePeriod;
        rewindFrom = playTime;
        break;
    case HeldMode::Change::ended:
        // The time held was no play; the classic count starts again from the state reached.
        keptAt = playClock->now();
        instructionsSince = 0;
        break;
    case HeldMode::Change::none:
        break;
    }
    return rewinding.on();
}

void rewindStep() {
    Machine& machine = program.machine;
    const auto held = std::chrono::duration_cast<Microseconds>(playClock->now() - rewindStart);
    const std::int64_t target = rewindFrom - held.count();
    bool restored = false;
    const HeldKeys heldKeys(machine);
    while (played.size() != 0 && played.newestTime() >= target) {
        playTime = played.newestTime();
        played.takeBack(machine.state());
        restored = true;
    }
    if (restored) {
        heldKeys.showRestored(machine);
    }
    machine.host->refreshKeys(machine);
}

void keepPlayedState(std::uint32_t executed) {
    Machine& machine = program.machine;
    if (rewinding.on() || machine.halted) {
        return;
    }
    if (machine.timing == Timing::classic) {
        instructionsSince += executed;
        if (instructionsSince < instructionsPerState) {
            return;
        }
    }
    const FrameClock::TimePoint now = playClock->now();
    // Classic timing runs as fast as the host can: a state each 1000 instructions there would
    // take more time than the instructions themselves and fill the bytes in well under a
    // second, so it keeps one at most each frame's time, which is all rewind shows.
    if (machine.timing == Timing::classic && keptOne && now - keptAt < framePeriod) {
        return;
    }
    instructionsSince = 0;
    if (keptOne) {
        const auto step = std::chrono::duration_cast<Microseconds>(now - keptAt);
        playTime += std::min(step, longestStep).count();
    }
    keptAt = now;
    keptOne = true;
    played.record(machine.state(), playTime);
}

void forgetPlayedStates() {
    played.clear();
    keptOne = false;
    instructionsSince = 0;
}
