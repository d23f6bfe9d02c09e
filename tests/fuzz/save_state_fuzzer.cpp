// Reads fuzzed bytes as a save state, as "Load state", --load-state and the page read one, and
// runs a state that was accepted: no state gets past the reader that the core cannot run.
//
// Input: a save state in any form the reader takes (the sectioned file, its first version, the
// page's earlier bare machine state). It is read as it is, then once more with its checksum
// mended, so that the fuzzer reaches every field behind the checksum. The rom's SHA-1 is the one
// the input carries; a different one must be refused.
#include "core/crc32.h"
#include "core/emulation_pass.h"
#include "core/little_endian.h"
#include "core/machine.h"
#include "core/none_host.h"
#include "play/state_file.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int passLimit = 2'000;
// Where the rom's SHA-1 lies: behind the first section's tag and size in the sectioned file,
// behind the format version in its first version.
constexpr std::size_t sectionedDigestOffset = 18;
constexpr std::size_t firstVersionDigestOffset = 10;

Sha1Digest carriedDigest(const std::vector<std::uint8_t>& bytes) {
    Sha1Digest rom{};
    const std::size_t at = bytes.size() >= 10 && readLittleU16(bytes.data() + 8) == stateFileVersion
                               ? sectionedDigestOffset
                               : firstVersionDigestOffset;
    if (bytes.size() >= at + rom.size()) {
        std::memcpy(rom.data(), bytes.data() + at, rom.size());
    }
    return rom;
}

void readAndRun(const std::vector<std::uint8_t>& bytes) {
    const Sha1Digest rom = carriedDigest(bytes);
    NoneHost host;
    const auto machine = std::make_unique<Machine>(host);
    const auto before = std::make_unique<MachineState>(machine->state());
    std::optional<StatePlay> play;
    if (!readStateFile(bytes.data(), bytes.size(), rom, std::nullopt, machine->state(), play)
             .empty()) {
        if (!(machine->state() == *before) || play.has_value()) {
            __builtin_trap(); // a refused state changed the machine
        }
        return;
    }
    // Accepted: written again, it reads back as the same state, and no other rom takes it.
    const std::vector<std::uint8_t> written =
        writeStateFile(machine->state(), rom, play.value_or(StatePlay{1, 0}));
    const auto again = std::make_unique<Machine>(host);
    std::optional<StatePlay> playAgain;
    if (!readStateFile(written.data(), written.size(), rom, std::nullopt, again->state(), playAgain)
             .empty() ||
        !(again->state() == machine->state())) {
        __builtin_trap();
    }
    Sha1Digest other = rom;
    other[0] ^= 1;
    const auto refused = std::make_unique<Machine>(host);
    std::optional<StatePlay> refusedPlay;
    const bool bareMachineState =
        bytes.size() >= 4 && std::memcmp(bytes.data(), "TVKS", 4) == 0 &&
        (bytes.size() < 7 || std::memcmp(bytes.data(), "TVKSAVE", 7) != 0);
    if (!bareMachineState && readStateFile(bytes.data(), bytes.size(), other, std::nullopt,
                                           refused->state(), refusedPlay)
                                 .empty()) {
        __builtin_trap();
    }
    for (int pass = 0; pass < passLimit && runEmulationPass(*machine); ++pass) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    readAndRun(bytes);
    if (bytes.size() >= 4) {
        bytes.resize(bytes.size() - 4);
        appendLittleU32(bytes, crc32(bytes.data(), bytes.size()));
        readAndRun(bytes);
    }
    return 0;
}
