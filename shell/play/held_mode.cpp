/*
 * Turns the key's held state into single start and end edges; passes without a change touch
 * neither pacer nor tone.
 */
#include "shell/play/held_mode.h"

HeldMode::Change HeldMode::follow(bool held, Machine& machine, FramePacer& pacer) {
    if (held == on_) {
        return Change::none;
    }
    on_ = held;
    pacer.restart();
    if (held) {
        if (machine.toneOn) {
            machine.host->setTone(false);
        }
        return Change::started;
    }
    machine.toneOn = false;
    return Change::ended;
}
