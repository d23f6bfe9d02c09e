#pragma once

#include "core/machine.h"
#include "play/kept_flags.h"
#include "play/rom_table.h"

#include <string>

// The flag registers of the loaded rom, kept between runs (platform/rom_flags) while the user's
// setting (`keep`) keeps them and the profile has registers of its own: the file they are kept
// in and the registers as it has them. The program keeps one for its rom.
class KeptFlagsFile {
  public:
    // The rom in `machine`, whose SHA-1 is `rom`, was just accepted and given its profile: the
    // machine gets its kept flag registers, or all 0 for a rom without a file. A damaged file is
    // ignored with a line on standard error and replaced by the next write.
    void takeUp(Machine& machine, bool keep, const Sha1Digest& rom);

    // Writes the flag registers when the rom changed them since they were read or last
    // written, while the user keeps them.
    void keepChanged(const Machine& machine, bool keep);

    // The rom was closed: what it changed is written, and nothing more after that.
    void forget(const Machine& machine, bool keep);

  private:
    // The loaded rom's file, empty while its flags are not kept.
    std::string path_;
    KeptFlags flags_;
};
