/*
 * Times play and rewinding by one clock: keep hands the ring states as they are played, pass
 * follows the held key and marks where rewinding starts and ends, and step puts back the state due
 * now.
 */
#include "shell/play/rewind.h"

#include "input/key_state.h"
#include "shell/app/program.h"
#include "shell/play/held_keys.h"

#include <chrono>
#include <cstdint>

std::int64_t Rewind::now() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(clock_->now().time_since_epoch())
        .count();
}

bool Rewind::pass(Program& program, FramePacer& pacer) {
    Machine& machine = program.machine;
    switch (mode_.follow(program.keyReader.rewindHeld() && !machine.halted, machine, pacer)) {
    case HeldMode::Change::started:
        played_.start(now());
        break;
    case HeldMode::Change::ended:
        played_.end(now());
        break;
    case HeldMode::Change::none:
        break;
    }
    return mode_.on();
}

void Rewind::step(Machine& machine) {
    // Taken before the step, which overwrites the machine's state.
    const HeldKeys heldKeys(machine);
    if (played_.step(machine.state(), now())) {
        heldKeys.showRestored(machine);
    }
    machine.host->refreshKeys(machine);
}

void Rewind::keep(const Machine& machine, std::uint32_t executed) {
    played_.keep(machine.state(), executed, now());
}
