#include "shell/play/rewind.h"

#include "input/key_state.h"
#include "play/rewind_ring.h"
#include "shell/app/program.h"
#include "shell/play/held_keys.h"
#include "shell/play/held_mode.h"

#include <chrono>
#include <cstdint>

namespace {

RewindRing played;
FrameClock* playClock = &systemFrameClock();
HeldMode rewinding;

// The play clock's time in microseconds, as the ring counts it.
std::int64_t now() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               playClock->now().time_since_epoch())
        .count();
}

} // namespace

void setRewindClock(FrameClock& frameClock) {
    playClock = &frameClock;
}

bool rewindPass(FramePacer& pacer) {
    Machine& machine = program.machine;
    switch (rewinding.follow(program.keyReader.rewindHeld() && !machine.halted, machine, pacer)) {
    case HeldMode::Change::started:
        played.start(now());
        break;
    case HeldMode::Change::ended:
        played.end(now());
        break;
    case HeldMode::Change::none:
        break;
    }
    return rewinding.on();
}

void rewindStep() {
    Machine& machine = program.machine;
    const HeldKeys heldKeys(machine);
    if (played.step(machine.state(), now())) {
        heldKeys.showRestored(machine);
    }
    machine.host->refreshKeys(machine);
}

void keepPlayedState(std::uint32_t executed) {
    played.keep(program.machine.state(), executed, now());
}

void forgetPlayedStates() {
    played.clear();
}
