#pragma once

#include "core/machine_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The SHA-1 of a rom's bytes, which a save state carries so that it is never loaded into
// another rom. The caller computes it (the core has no hash of its own).
using RomDigest = std::array<std::uint8_t, 20>;

// The file format of a save state, version 1. All numbers are little-endian.
//
//   offset  size  field
//   0       8     magic "TVKSAVE" and a zero byte
//   8       2     format version (1)
//   10      20    the rom's SHA-1
//   30      1     profile (Profile's value), the same as the machine state's
//   31      1     timing (0 classic, 1 real time), the same as the machine state's
//   32      4     length L of the machine state's bytes
//   36      L     the machine state (core/machine_state.h, its own format and version)
//   36 + L  4     CRC-32 (as zlib computes it) of every byte before it
//
// The profile and the timing stand in the header as well so that a reader can tell what a
// state is for without reading the machine state. A reader accepts every format version up to
// its own; a newer one is refused.
inline constexpr std::uint16_t saveStateFormatVersion = 1;

std::vector<std::uint8_t> writeSaveState(const MachineState& state, const RomDigest& rom);

// Reads a save state of the rom `rom` into `state`: an empty string when it was accepted,
// otherwise the one-line reason it was refused, with `state` unchanged.
std::string readSaveState(const std::uint8_t* bytes, std::size_t size, const RomDigest& rom,
                          MachineState& state);
