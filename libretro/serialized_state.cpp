/*
 * Packs a state file and the frame carry into one block of fixed size, and takes it apart again.
 * The state file sits at the front of a room as large as the largest one, so the carry and the
 * length behind it have the same offsets for every state. Writer and reader share the size
 * constants below, and a change to the order of fields must be made in both.
 */
#include "libretro/serialized_state.h"

#include "core/little_endian.h"
#include "play/phosphor.h"
#include "play/state_file.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t toneBytes = 8;
constexpr std::size_t columnsBytes = 4;
constexpr std::size_t lengthBytes = 4;
// With 8192 cells this is 8 + 4 + 8192 = 8204, the offset of the length field after the room.
constexpr std::size_t carryBytes = toneBytes + columnsBytes + MachineState::displayCells;

// Shifts rather than copies the value, so the bytes are the same on a host of either byte order.
void putLittleU32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

} // namespace

std::size_t serializedStateSize() {
    return largestStateFileSize() + carryBytes + lengthBytes;
}

bool writeSerializedState(const std::vector<std::uint8_t>& stateFile, const FrameCarry& carry,
                          std::uint8_t* out, std::size_t size) {
    const std::size_t room = largestStateFileSize();
    if (size < serializedStateSize() || stateFile.size() > room) {
        return false;
    }
    // Clears the gap behind a short state file, so equal states give equal bytes whatever the
    // buffer held.
    std::memset(out, 0, serializedStateSize());
    std::memcpy(out, stateFile.data(), stateFile.size());
    std::uint8_t* at = out + room;
    putLittleU32(at, static_cast<std::uint32_t>(carry.tonePosition));
    putLittleU32(at + 4, static_cast<std::uint32_t>(carry.tonePosition >> 32));
    putLittleU32(at + toneBytes, carry.lastColumns);
    std::memcpy(at + toneBytes + columnsBytes, carry.lastCells.data(), carry.lastCells.size());
    putLittleU32(at + carryBytes, static_cast<std::uint32_t>(stateFile.size()));
    return true;
}

std::optional<SerializedState> readSerializedState(const std::uint8_t* bytes, std::size_t size) {
    const std::size_t room = largestStateFileSize();
    if (size < serializedStateSize()) {
        return std::nullopt;
    }
    const std::uint8_t* at = bytes + room;
    SerializedState read;
    // Points into the caller's bytes without copying, so they must outlive the result.
    read.stateFile = bytes;
    read.stateFileSize = readLittleU32(at + carryBytes);
    read.carry.tonePosition = readLittleU32(at) | static_cast<std::uint64_t>(readLittleU32(at + 4))
                                                      << 32;
    read.carry.lastColumns = readLittleU32(at + toneBytes);
    std::memcpy(read.carry.lastCells.data(), at + toneBytes + columnsBytes,
                read.carry.lastCells.size());
    const bool grid = read.carry.lastColumns == 0 || read.carry.lastColumns == 64 ||
                      read.carry.lastColumns == 128;
    // The shift drops the two colour bits. With a full glow of 4, a cell of 19 passes (19 >> 2 is
    // 4) and 20 fails (5).
    const bool faded = std::all_of(read.carry.lastCells.begin(), read.carry.lastCells.end(),
                                   [](std::uint8_t cell) { return cell >> 2 <= fullGlow; });
    if (read.stateFileSize > room || !grid || !faded) {
        return std::nullopt;
    }
    return read;
}
