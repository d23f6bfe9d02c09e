#pragma once

#include "play/rom_table.h"

// The flag registers of the loaded rom, kept between runs (platform/rom_flags) while the user's
// setting keeps them and the profile has registers of its own.

// The rom in memory, whose SHA-1 is `rom`, was just accepted and given its profile: the machine
// gets its kept flag registers, or all 0 for a rom without a file. A damaged file is ignored with a
// line on standard error and replaced by the next write.
void takeUpKeptFlags(const Sha1Digest& rom);

// Writes the flag registers when the rom changed them since they were read or last written,
// while the user keeps them.
void keepChangedFlags();

// The rom was closed: what it changed is written, and nothing more after that.
void forgetKeptFlags();
