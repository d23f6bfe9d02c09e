/*
 * Wraps the serialized bytes of a machine state in a header and a trailing checksum, and takes
 * such a file apart again. Writing serializes the state first, because the header holds the length
 * of the result. Reading checks from the outside in: magic, version, lengths, checksum, rom,
 * profile and timing, and only then hands the body to deserialize. The caller's state is assigned
 * after the last check has passed.
 */
#include "core/save_state.h"

#include "core/crc32.h"
#include "core/little_endian.h"

#include <cstring>
#include <iterator>
#include <memory>

namespace {

constexpr std::uint8_t magic[8] = {'T', 'V', 'K', 'S', 'A', 'V', 'E', 0};
// 8 magic + 2 version + 20 digest + 1 profile + 1 timing + 4 length; the reader's fixed offsets
// 10, 30, 31 and 32 follow from the same order.
constexpr std::size_t headerSize = 36;
constexpr std::size_t checksumSize = 4;

} // namespace

std::vector<std::uint8_t> writeSaveState(const MachineState& state, const RomDigest& rom) {
    const std::vector<std::uint8_t> machine = serialize(state);
    std::vector<std::uint8_t> out(std::begin(magic), std::end(magic));
    out.reserve(headerSize + machine.size() + checksumSize);
    out.push_back(static_cast<std::uint8_t>(saveStateFormatVersion));
    out.push_back(static_cast<std::uint8_t>(saveStateFormatVersion >> 8));
    out.insert(out.end(), rom.begin(), rom.end());
    out.push_back(static_cast<std::uint8_t>(state.profile));
    out.push_back(static_cast<std::uint8_t>(state.timing));
    appendLittleU32(out, static_cast<std::uint32_t>(machine.size()));
    out.insert(out.end(), machine.begin(), machine.end());
    // The size is taken before the append, so the checksum covers header and machine but not
    // itself.
    appendLittleU32(out, crc32(out.data(), out.size()));
    return out;
}

std::string readSaveState(const std::uint8_t* bytes, std::size_t size, const RomDigest& rom,
                          MachineState& state) {
    // Ten bytes reach just past the version, so a file of another version is named as such even
    // when it is shorter than this header.
    if (size < 10 || std::memcmp(bytes, magic, sizeof magic) != 0) {
        return "not a Tavik save state";
    }
    const unsigned version = bytes[8] | bytes[9] << 8;
    if (version == 0 || version > saveStateFormatVersion) {
        return "save state of format version " + std::to_string(version) +
               ", this Tavik reads versions 1 to " + std::to_string(saveStateFormatVersion);
    }
    if (size < headerSize + checksumSize) {
        return "save state cut short";
    }
    const std::uint32_t machineSize = readLittleU32(bytes + 32);
    // Subtracting from the size, which the check above keeps from wrapping, avoids a sum that a
    // huge length could overflow. With 100 bytes, 60 remain: a length of 61 is cut short, one of
    // 59 fails the next check.
    if (size - headerSize - checksumSize < machineSize) {
        return "save state cut short";
    }
    if (size != headerSize + machineSize + checksumSize) {
        return "save state of " + std::to_string(size) + " bytes, expected " +
               std::to_string(headerSize + machineSize + checksumSize);
    }
    if (crc32(bytes, size - checksumSize) != readLittleU32(bytes + size - checksumSize)) {
        return "save state damaged: its checksum does not match";
    }
    if (std::memcmp(bytes + 10, rom.data(), rom.size()) != 0) {
        return "save state of another rom";
    }
    const std::uint8_t profile = bytes[30];
    if (profile >= std::size(profiles)) {
        return "save state of unknown profile " + std::to_string(profile);
    }
    const std::uint8_t timing = bytes[31];
    if (timing > static_cast<std::uint8_t>(Timing::realTime)) {
        return "save state of unknown timing " + std::to_string(timing);
    }
    // Read into a copy, so that a refusal leaves `state` as it was; on the heap, as it is
    // larger than a small stack (the page's) holds.
    const auto copy = std::make_unique<MachineState>();
    MachineState& read = *copy;
    const std::string reason = deserialize(bytes + headerSize, machineSize, read);
    if (!reason.empty()) {
        return "save state refused: " + reason;
    }
    if (static_cast<std::uint8_t>(read.profile) != profile ||
        static_cast<std::uint8_t>(read.timing) != timing) {
        return "save state damaged: its header and its machine disagree";
    }
    state = read;
    return {};
}
