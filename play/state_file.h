#pragma once

#include "core/machine_state.h"
#include "play/rom_database.h"
#include "play/sha1.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The one file form of a save state, on every front end: the desktop's slots, tavik-headless's
// --save-state and --load-state, the page's storage and the libretro core's serialize write and
// read the same bytes. All numbers are little-endian.
//
//   offset  size  field
//   0       8     magic "TVKSAVE" and a zero byte
//   8       2     format version (2)
//   10      ...   sections, each: a tag of 4 ASCII characters, its size S (4 bytes), S bytes
//   end-4   4     CRC-32 (as zlib computes it) of every byte before it
//
// A tag that starts with a capital letter names a section that a reader must know: one it does
// not know refuses the state, and so does a known one that is missing or given twice. A tag that
// starts otherwise names a section a reader may skip. Version 2's sections:
//
//   "ROM "  20 bytes: the SHA-1 of the rom the state belongs to; no other rom loads it
//   "MACH"  26 bytes: profile (Profile's value, 0 Tavik .. 7 XO-CHIP), timing (0 classic, 1 real
//           time), fonts (FontSet's value, 0 Tavik .. 3 modern), the quirks one byte each in
//           Quirks' order (every one 0 or 1 but sprite edges, SpriteEdges' value 0..2), memory
//           size (4, the profile's), rom address (4, 0x200 up to the memory size), register
//           delay (4, 0 .. 2^31 - 1)
//   "CPU "  234 bytes: flags (bit 0 the 128 x 64 mode, bit 1 halted, bit 2 waiting for the
//           display), the key that FX0A saw held (-1 or 0..15), stack pointer (0..16), pc (4),
//           I (4), delay timer, sound timer, opcode (2), last opcode (2), its address (4), rom
//           end (4), step counter (4), random state (4), 16 stack entries (4 each), V0..VF,
//           16 keys (each 0 or 1), the rom's first 8 bytes, 16 flag registers
//   "DISP"  2049 bytes: the selected planes (0..3), then plane 1 and plane 2 of the display, one
//           bit a cell, cell 0 in the top bit of the first byte
//   "SND "  21 bytes: pitch, the 16 bytes of XO-CHIP's sound pattern, its position (4, below
//           2^23)
//   "MEM "  memory up to the profile's memory size (the rest of memory is zero)
//   "play"  5 bytes, optional: the instructions per frame it was played at (4), the picture's
//           clockwise quarter turns (0..3)
//
// The state holds everything its machine runs with, so a restore needs neither the profile's
// defaults nor the rom database. The forms before it still load: version 1 of this file, which
// wraps the core's machine state (core/save_state.h), and the page's earlier bare machine state
// (core/machine_state.h); they kept only the sprite-edge quirk, so their other quirks, fonts and
// rom address are taken again from what the database gives the rom for the state's profile.
inline constexpr std::uint16_t stateFileVersion = 2;

// How the state was played beyond its machine.
struct StatePlay {
    std::int32_t instructionsPerFrame = 0;
    int quarterTurns = 0;

    friend bool operator==(const StatePlay&, const StatePlay&) = default;
};

std::vector<std::uint8_t> writeStateFile(const MachineState& state, const Sha1Digest& rom,
                                         const StatePlay& play);

// Reads a state file of the rom `rom`: an empty string when it was accepted, with the machine in
// `state` and how it was played in `play` (nothing for a state of a form that kept none);
// otherwise the one-line reason it was refused, with `state` and `play` unchanged. `known` is the
// database's record of the rom, which only the forms before version 2 need.
std::string readStateFile(const std::uint8_t* bytes, std::size_t size, const Sha1Digest& rom,
                          const std::optional<RomInfo>& known, MachineState& state,
                          std::optional<StatePlay>& play);

// No state file is larger than this (an XO-CHIP state with its optional sections): a front end
// refuses a larger file before it reads it.
std::size_t largestStateFileSize();
