#include "core/machine_state.h"

#include "core/state_fields.h"

#include <cstring>
#include <iterator>
#include <memory>

namespace {

constexpr std::uint8_t magic[4] = {'T', 'V', 'K', 'S'};
// Every field before the memory: version 1 had no flag registers, version 2 no second plane
// and no XO-CHIP sound.
constexpr std::size_t headerSizeV1 = 1184;
constexpr std::size_t headerSizeV2 = headerSizeV1 + MachineState::flagRegisterCapacity;
constexpr std::size_t headerSize =
    headerSizeV2 + packedPlaneBytes + 2 + std::tuple_size_v<MachineState::SoundPattern> + 4;
// Stops the build when a resized display, flag register block or sound pattern would shift the
// stored layout, which needs a new format version.
static_assert(headerSize == 2246);

// Any number other than 1 or 2 gets the newest size, so the version must be checked before this is
// called.
constexpr std::size_t headerSizeOf(std::uint16_t version) {
    return version == 1 ? headerSizeV1 : version == 2 ? headerSizeV2 : headerSize;
}
// The furthest a completed instruction can leave pc past the end of memory: a skip at the last
// address, or BNNN from the last address with the largest register.
constexpr std::uint32_t pcOverrun = 0x100;

} // namespace

const char* machineStateOutOfRange(const MachineState& s) {
    if (static_cast<std::size_t>(s.profile) >= std::size(profiles)) {
        return "unknown profile";
    }
    const std::uint32_t limit = s.memoryLimit;
    if (s.memoryLimit != profileInfo(s.profile).memorySize) {
        return "memory size is not the profile's";
    }
    if (static_cast<std::uint8_t>(s.quirks.spriteEdges) >
        static_cast<std::uint8_t>(SpriteEdges::wrap)) {
        return "unknown sprite edges";
    }
    if (static_cast<std::uint8_t>(s.timing) > static_cast<std::uint8_t>(Timing::realTime)) {
        return "unknown timing";
    }
    if (static_cast<std::uint8_t>(s.fonts) > static_cast<std::uint8_t>(FontSet::modern)) {
        return "unknown fonts";
    }
    if (s.romAddress < MachineState::romStart || s.romAddress >= limit) {
        return "rom address outside memory";
    }
    if (s.keyWaitHeld < -1 || s.keyWaitHeld > 15) {
        return "key wait holds no key";
    }
    if (s.sp < 0 || s.sp > static_cast<std::int32_t>(MachineState::stackDepth)) {
        return "stack pointer beyond the stack";
    }
    if (s.pc > limit + pcOverrun || s.lastOpcodeAddress > limit + pcOverrun) {
        return "program counter beyond memory";
    }
    if (s.delayTimer < 0 || s.delayTimer > 255 || s.soundTimer < 0 || s.soundTimer > 255) {
        return "timer beyond 255";
    }
    if (s.romEnd != 0 && (s.romEnd < MachineState::romStart || s.romEnd > limit)) {
        return "rom end outside memory";
    }
    if (s.registerDelay < 0) {
        return "negative register delay";
    }
    for (const std::uint32_t entry : s.stack) {
        if (entry >= limit) {
            return "stack entry outside memory";
        }
    }
    for (const std::uint8_t key : s.keys) {
        if (key > 1) {
            return "key neither held nor released";
        }
    }
    if (s.planes > 3) {
        return "unknown planes";
    }
    if (s.patternPosition >= MachineState::patternCycle) {
        return "pattern position beyond the pattern";
    }
    return nullptr;
}

std::vector<std::uint8_t> serialize(const MachineState& s) {
    std::vector<std::uint8_t> out(headerSize + s.memoryLimit);
    StateWriter w(out.data());
    w.bytes(magic, sizeof magic);
    w.u16(machineStateFormatVersion);
    w.byte(static_cast<std::uint8_t>(s.profile));
    w.byte(static_cast<std::uint8_t>(s.quirks.spriteEdges));
    w.byte(static_cast<std::uint8_t>(s.timing));
    writeFlags(w, s);
    w.byte(static_cast<std::uint8_t>(s.keyWaitHeld));
    w.byte(static_cast<std::uint8_t>(s.sp));
    w.u32(s.memoryLimit);
    w.u32(s.pc);
    w.u32(s.I);
    w.u32(static_cast<std::uint32_t>(s.delayTimer));
    w.u32(static_cast<std::uint32_t>(s.soundTimer));
    w.u16(s.opcode);
    w.u16(s.lastOpcode);
    w.u32(s.lastOpcodeAddress);
    w.u32(s.romEnd);
    w.u32(static_cast<std::uint32_t>(s.registerDelay));
    w.u32(s.stepCounter);
    w.u32(s.randomState);
    writeStackAndRegisters(w, s);
    writePlane(w, s, 1);
    w.bytes(s.flagRegisters, sizeof s.flagRegisters);
    writePlane(w, s, 2);
    w.byte(s.planes);
    w.byte(s.pitch);
    w.bytes(s.audioPattern.data(), s.audioPattern.size());
    w.u32(s.patternPosition);
    w.bytes(s.memory, s.memoryLimit);
    return out;
}

std::string deserialize(const std::uint8_t* bytes, std::size_t size, MachineState& state) {
    if (size < 6 || std::memcmp(bytes, magic, sizeof magic) != 0) {
        return "not a Tavik machine state";
    }
    StateReader r(bytes + sizeof magic);
    const std::uint16_t version = r.u16();
    if (version < 1 || version > machineStateFormatVersion) {
        return "machine state of format version " + std::to_string(version) + ", this is " +
               std::to_string(machineStateFormatVersion);
    }
    const std::size_t header = headerSizeOf(version);
    if (size < header) {
        return "machine state cut short";
    }
    const std::uint8_t profile = r.byte();
    if (profile >= std::size(profiles)) {
        return "unknown profile " + std::to_string(profile);
    }
    // Read into a copy, so that a refused state leaves `state` as it was; on the heap, as it
    // is larger than a small stack (the page's) holds.
    const auto read = std::make_unique<MachineState>();
    MachineState& s = *read;
    s.profile = static_cast<Profile>(profile);
    s.quirks = quirksOf(s.profile);
    // These versions kept neither the fonts nor the start address: the profile's own, as the
    // program that loaded them had them.
    s.fonts = profileInfo(s.profile).fonts;
    const std::uint8_t edges = r.byte();
    const std::uint8_t timing = r.byte();
    s.quirks.spriteEdges = static_cast<SpriteEdges>(edges);
    s.timing = static_cast<Timing>(timing);
    if (!readFlags(r, s)) {
        return "unknown flags";
    }
    s.keyWaitHeld = static_cast<std::int8_t>(r.byte());
    s.sp = r.byte();
    s.memoryLimit = r.u32();
    s.pc = r.u32();
    s.I = r.u32();
    s.delayTimer = static_cast<std::int32_t>(r.u32());
    s.soundTimer = static_cast<std::int32_t>(r.u32());
    s.opcode = r.u16();
    s.lastOpcode = r.u16();
    s.lastOpcodeAddress = r.u32();
    s.romEnd = r.u32();
    s.registerDelay = static_cast<std::int32_t>(r.u32());
    s.stepCounter = r.u32();
    s.randomState = r.u32();
    readStackAndRegisters(r, s);
    readPlane(r, s, 1);
    // A state of version 1 ran without flag registers of its own: they start at zero.
    if (version >= 2) {
        r.bytes(s.flagRegisters, sizeof s.flagRegisters);
    }
    // Before version 3 plane 2 is dark, plane 1 alone selected and the sound as at a reset.
    if (version >= 3) {
        readPlane(r, s, 2);
        s.planes = r.byte();
        s.pitch = r.byte();
        r.bytes(s.audioPattern.data(), s.audioPattern.size());
        s.patternPosition = r.u32();
    }
    if (const char* reason = machineStateOutOfRange(s)) {
        return std::string("machine state refused: ") + reason;
    }
    if (size != header + s.memoryLimit) {
        return "machine state of " + std::to_string(size) + " bytes, expected " +
               std::to_string(header + s.memoryLimit);
    }
    r.bytes(s.memory, s.memoryLimit);
    state = s;
    return {};
}
