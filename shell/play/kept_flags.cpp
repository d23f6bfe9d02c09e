#include "shell/play/kept_flags.h"

#include "platform/rom_flags/rom_flags.h"
#include "play/rom_database.h"

#include <cstdio>
#include <cstring>

static_assert(keptFlagCount == Machine::flagRegisterCapacity);

void KeptFlagsFile::takeUp(Machine& machine, bool keep, const Sha1Digest& rom) {
    forget(machine, keep);
    std::memset(machine.flagRegisters, 0, sizeof machine.flagRegisters);
    if (!KeptFlags::keptFor(keep, machine.profile)) {
        return;
    }
    path_ = romFlagsPath(sha1Hex(rom));
    std::uint8_t stored[keptFlagCount] = {};
    if (readRomFlags(path_, stored) == FlagsRead::damaged) {
        std::fprintf(stderr, "The flag registers in %s could not be read; the rom starts with 0.\n",
                     path_.c_str());
    }
    KeptFlags::Registers registers{};
    std::memcpy(registers.data(), stored, sizeof stored);
    flags_.takeUp(machine, registers);
}

void KeptFlagsFile::keepChanged(const Machine& machine, bool keep) {
    // The user may stop keeping them while the rom runs; from then on nothing is written.
    const std::optional<KeptFlags::Registers> changed = flags_.changed(machine, keep);
    if (!changed) {
        return;
    }
    std::uint8_t flags[keptFlagCount] = {};
    std::memcpy(flags, changed->data(), sizeof flags);
    if (!writeRomFlags(path_, flags)) {
        std::fprintf(stderr, "The flag registers could not be saved in %s.\n", path_.c_str());
    }
}

void KeptFlagsFile::forget(const Machine& machine, bool keep) {
    // What the rom stored since the last pass that ran it (a restart in that pass, steps of the
    // debugger) is still its own.
    keepChanged(machine, keep);
    path_.clear();
    flags_.forget();
}
