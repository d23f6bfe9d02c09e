#include "shell/kept_flags.h"

#include "play/rom_database.h"
#include "platform/rom_flags/rom_flags.h"
#include "shell/program.h"

#include <cstdio>
#include <cstring>

namespace {

// The loaded rom's file, empty while its flags are not kept, and the flags as the file has them.
std::string keptPath;
std::uint8_t keptFlags[keptFlagCount] = {};

static_assert(keptFlagCount == Machine::flagRegisterCapacity);

} // namespace

void takeUpKeptFlags(const Sha1Digest& rom) {
    Machine& machine = program.machine;
    forgetKeptFlags();
    std::memset(machine.flagRegisters, 0, sizeof machine.flagRegisters);
    if (!program.playSettings.keepFlagRegisters ||
        profileInfo(machine.profile).flagRegisters == 0) {
        return;
    }
    keptPath = romFlagsPath(sha1Hex(rom));
    if (readRomFlags(keptPath, keptFlags) == FlagsRead::damaged) {
        std::fprintf(stderr, "The flag registers in %s could not be read; the rom starts with 0.\n",
                     keptPath.c_str());
    }
    std::memcpy(machine.flagRegisters, keptFlags, sizeof keptFlags);
}

void keepChangedFlags() {
    const std::uint8_t* const flags = program.machine.flagRegisters;
    // The user may stop keeping them while the rom runs; from then on nothing is written.
    if (keptPath.empty() || !program.playSettings.keepFlagRegisters ||
        std::memcmp(flags, keptFlags, sizeof keptFlags) == 0) {
        return;
    }
    std::memcpy(keptFlags, flags, sizeof keptFlags);
    if (!writeRomFlags(keptPath, keptFlags)) {
        std::fprintf(stderr, "The flag registers could not be saved in %s.\n", keptPath.c_str());
    }
}

void forgetKeptFlags() {
    // What the rom stored since the last pass that ran it (a restart in that pass, steps of the
    // debugger) is still its own.
    keepChangedFlags();
    keptPath.clear();
    std::memset(keptFlags, 0, sizeof keptFlags);
}
