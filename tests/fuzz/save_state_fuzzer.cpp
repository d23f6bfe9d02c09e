// Reads fuzzed bytes as a save state, as "Load state" and --load-state read a file, and runs a
// state that was accepted: no state gets past the reader that the core cannot run.
//
// Input: a save state. It is read as it is, then once more with its checksum mended, so that
// the fuzzer reaches every field behind the checksum. The rom's SHA-1 is the one the input
// carries; a different one must be refused.
#include "core/crc32.h"
#include "core/emulation_pass.h"
#include "core/little_endian.h"
#include "core/machine.h"
#include "core/none_host.h"
#include "core/save_state.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int passLimit = 2'000;
constexpr std::size_t digestOffset = 10;

void readAndRun(const std::vector<std::uint8_t>& bytes) {
    RomDigest rom{};
    if (bytes.size() >= digestOffset + rom.size()) {
        std::memcpy(rom.data(), bytes.data() + digestOffset, rom.size());
    }
    NoneHost host;
    Machine machine{host};
    const MachineState before = machine.state();
    if (!readSaveState(bytes.data(), bytes.size(), rom, machine.state()).empty()) {
        if (!(machine.state() == before)) {
            __builtin_trap(); // a refused state changed the machine
        }
        return;
    }
    // Accepted: it is the state it was written from, and no other rom takes it.
    const std::vector<std::uint8_t> written = writeSaveState(machine.state(), rom);
    Machine again{host};
    if (!readSaveState(written.data(), written.size(), rom, again.state()).empty() ||
        !(again.state() == machine.state())) {
        __builtin_trap();
    }
    RomDigest other = rom;
    other[0] ^= 1;
    Machine refused{host};
    if (readSaveState(bytes.data(), bytes.size(), other, refused.state()).empty()) {
        __builtin_trap();
    }
    for (int pass = 0; pass < passLimit && runEmulationPass(machine); ++pass) {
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
