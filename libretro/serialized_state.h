#pragma once

#include "core/machine_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The bytes of the core's states, as the front end keeps them for save states, rewind,
// run-ahead and netplay: of one size whatever the profile or mode, and giving back every frame
// exactly. All numbers are little-endian; S is the largest state file (play/state_file.h).
//
//   offset    size   field
//   0         L      the state file, the bytes of a desktop slot
//   L         S - L  zeros
//   S         8      the tone's place: samples since its square wave started
//   S + 8     4      the columns of the last frame's grid (0: no last frame)
//   S + 12    8192   how each cell had faded by the last frame, one byte each: the colour index
//                    it last shows in bits 0-1, its glow (0 dark .. 4 lit) in bits 2-4, that
//                    Reduce flicker draws the next frame from
//   S + 8204  4      L
//
// The state file holds the machine; the tone's place and the last frame are the core's own, so
// that a frame run again from a state sounds and looks as it did the first time.

// What the core carries from one frame into the next beside the machine.
struct FrameCarry {
    std::uint64_t tonePosition = 0;
    std::uint32_t lastColumns = 0;
    std::array<std::uint8_t, MachineState::displayCells> lastCells{};

    friend bool operator==(const FrameCarry&, const FrameCarry&) = default;
};

std::size_t serializedStateSize();

// Writes `stateFile` and `carry` into the `size` bytes at `out`; false, writing nothing, when
// they are fewer than serializedStateSize() or the state file does not fit.
bool writeSerializedState(const std::vector<std::uint8_t>& stateFile, const FrameCarry& carry,
                          std::uint8_t* out, std::size_t size);

// The state file's place within serialized bytes, and the carry beside it.
struct SerializedState {
    const std::uint8_t* stateFile = nullptr;
    std::size_t stateFileSize = 0;
    FrameCarry carry;
};

// Reads bytes written by writeSerializedState; nothing when they are too few, their state
// file's length lies past its room, the last frame's columns are no grid's or a cell's glow is
// beyond the full one.
std::optional<SerializedState> readSerializedState(const std::uint8_t* bytes, std::size_t size);
