#include "shell/play/kept_flags.h"

#include "platform/rom_flags/rom_flags.h"
#include "play/kept_flags.h"
#include "play/rom_database.h"
#include "shell/app/program.h"

#include <cstdio>
#include <cstring>

namespace {

// The loaded rom's file, empty while its flags are not kept, and the flags as the file has them.
std::string keptPath;
KeptFlags keptFlags;

static_assert(keptFlagCount == Machine::flagRegisterCapacity);

} // namespace

void takeUpKeptFlags(const Sha1Digest& rom) {
    Machine& machine = program.machine;
    forgetKeptFlags();
    std::memset(machine.flagRegisters, 0, sizeof machine.flagRegisters);
    if (!KeptFlags::keptFor(program.playSettings.keepFlagRegisters, machine.profile)) {
        return;
    }
    keptPath = romFlagsPath(sha1Hex(rom));
    std::uint8_t stored[keptFlagCount] = {};
    if (readRomFlags(keptPath, stored) == FlagsRead::damaged) {
        std::fprintf(stderr, "The flag registers in %s could not be read; the rom starts with 0.\n",
                     keptPath.c_str());
    }
    KeptFlags::Registers registers{};
    std::memcpy(registers.data(), stored, sizeof stored);
    keptFlags.takeUp(machine, registers);
}

void keepChangedFlags() {
    // The user may stop keeping them while the rom runs; from then on nothing is written.
    const std::optional<KeptFlags::Registers> changed =
        keptFlags.changed(program.machine, program.playSettings.keepFlagRegisters);
    if (!changed) {
        return;
    }
    std::uint8_t flags[keptFlagCount] = {};
    std::memcpy(flags, changed->data(), sizeof flags);
    if (!writeRomFlags(keptPath, flags)) {
        std::fprintf(stderr, "The flag registers could not be saved in %s.\n", keptPath.c_str());
    }
}

void forgetKeptFlags() {
    // What the rom stored since the last pass that ran it (a restart in that pass, steps of the
    // debugger) is still its own.
    keepChangedFlags();
    keptPath.clear();
    keptFlags.forget();
}
