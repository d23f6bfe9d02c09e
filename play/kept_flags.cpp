/*
 * Copies flag registers into the machine and compares them later with the copy last handed over. A
 * reported change becomes the new baseline, so it is reported once.
 */
#include "play/kept_flags.h"

#include <algorithm>
#include <iterator>

void KeptFlags::takeUp(Machine& machine, const Registers& stored) {
    std::copy(stored.begin(), stored.end(), machine.flagRegisters);
    handed_ = stored;
    keeping_ = true;
}

std::optional<KeptFlags::Registers> KeptFlags::changed(const Machine& machine, bool keep) {
    if (!keeping_ || !keep) {
        return std::nullopt;
    }
    Registers now{};
    std::copy(std::begin(machine.flagRegisters), std::end(machine.flagRegisters), now.begin());
    if (now == handed_) {
        return std::nullopt;
    }
    handed_ = now;
    return now;
}
