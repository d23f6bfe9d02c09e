/*
 * Turns a machine state, with its rom's SHA-1 and how it was played, into one block of bytes and
 * reads such blocks back. The current form is a header, sections that each carry a tag and a size,
 * and a CRC-32 of all that comes before it. Nothing inside a section marks its fields, so
 * writeSections and readMachine must keep to the same order. Reading goes from findSections, which
 * records where the sections lie, through the checksum and the rom's digest to readMachine; older
 * forms go through deserialize or readSaveState and then restoreRomSettings. An empty reason means
 * success, and the caller's state is assigned only then.
 */
#include "play/state_file.h"

#include "core/crc32.h"
#include "core/frame.h"
#include "core/little_endian.h"
#include "core/save_state.h"
#include "core/state_fields.h"

#include <array>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>

namespace {

constexpr std::uint8_t magic[8] = {'T', 'V', 'K', 'S', 'A', 'V', 'E', 0};
// These are also the first four bytes of `magic`, so a match alone does not tell the two forms
// apart: readStateFile looks at the version behind them as well.
constexpr std::uint8_t bareMachineMagic[4] = {'T', 'V', 'K', 'S'};
constexpr std::size_t headerSize = sizeof magic + 2;
constexpr std::size_t sectionHeaderSize = 8;
constexpr std::size_t checksumSize = 4;

using Tag = std::array<char, 4>;
constexpr Tag romTag = {'R', 'O', 'M', ' '};
constexpr Tag machineTag = {'M', 'A', 'C', 'H'};
constexpr Tag cpuTag = {'C', 'P', 'U', ' '};
constexpr Tag displayTag = {'D', 'I', 'S', 'P'};
constexpr Tag soundTag = {'S', 'N', 'D', ' '};
constexpr Tag memoryTag = {'M', 'E', 'M', ' '};
constexpr Tag playTag = {'p', 'l', 'a', 'y'};

constexpr std::size_t quirkCount = 11;
// Profile, timing and fonts take a byte each, the quirks 11, and memoryLimit, romAddress and
// registerDelay four each: 26 bytes. The size is written into the file and demanded again on
// reading, so a new field changes it together with writeSections and readMachine, and files with
// the old size are then refused.
constexpr std::size_t machineSize = 3 + quirkCount + 12;
constexpr std::size_t cpuSize = 33 + stackAndRegistersBytes + MachineState::flagRegisterCapacity;
constexpr std::size_t displaySize = 1 + 2 * packedPlaneBytes;
constexpr std::size_t soundSize = 1 + std::tuple_size_v<MachineState::SoundPattern> + 4;
constexpr std::size_t playSize = 5;
constexpr std::size_t sectionCount = 7;

// The size of the file of a machine of `memory` bytes.
constexpr std::size_t stateFileSize(std::size_t memory) {
    // This must be exactly what writeSections puts out plus header and checksum: writeStateFile
    // allocates this much and places the checksum in the last four bytes, whatever was written
    // before them.
    return headerSize + sectionCount * sectionHeaderSize + std::tuple_size_v<Sha1Digest> +
           machineSize + cpuSize + displaySize + soundSize + memory + playSize + checksumSize;
}

// A required section: a tag that starts with a capital letter.
bool isRequired(const Tag& tag) {
    // An unknown section is skipped when its tag starts with a small letter and refuses the file
    // when it starts with a capital. Likewise a file may lack `play`, but none of the others.
    return tag[0] >= 'A' && tag[0] <= 'Z';
}

std::string tagText(const Tag& tag) {
    std::string text = "\"";
    for (const char c : tag) {
        // The tag may come from a damaged file and hold any bytes; those outside printable ASCII
        // become '?', so that the message stays readable.
        text += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return text + "\"";
}

void beginSection(StateWriter& w, const Tag& tag, std::size_t size) {
    w.bytes(tag.data(), tag.size());
    // The size counts the contents alone, not these eight bytes of tag and size: the play section
    // states 5 and takes up 13.
    w.u32(static_cast<std::uint32_t>(size));
}

// The quirks in their order in Quirks, as bytes.
void writeQuirks(StateWriter& w, const Quirks& q) {
    // Three bytes here, one for the sprite edges and seven after it make the 11 of quirkCount.
    // readQuirks takes them back by position, so a quirk added or moved here must be added or
    // moved there too.
    for (const bool quirk : {q.shift, q.memoryIncrementByX, q.memoryLeaveIUnchanged}) {
        w.byte(quirk ? 1 : 0);
    }
    w.byte(static_cast<std::uint8_t>(q.spriteEdges));
    for (const bool quirk : {q.jump, q.vblank, q.logic, q.keyWaitsForRelease, q.resultBeforeFlag,
                             q.lowResOnLargeGrid, q.lowResScrollsFour}) {
        w.byte(quirk ? 1 : 0);
    }
}

// False when a quirk's byte is out of its range.
bool readQuirks(StateReader& r, Quirks& q) {
    bool inRange = true;
    // A byte other than 0 or 1 is remembered in inRange rather than ending the read, so one result
    // covers all the on-off quirks. After a false result `q` is filled but not to be used.
    const auto flag = [&r, &inRange]() {
        const std::uint8_t value = r.byte();
        inRange = inRange && value <= 1;
        return value == 1;
    };
    q.shift = flag();
    q.memoryIncrementByX = flag();
    q.memoryLeaveIUnchanged = flag();
    q.spriteEdges = static_cast<SpriteEdges>(r.byte());
    q.jump = flag();
    q.vblank = flag();
    q.logic = flag();
    q.keyWaitsForRelease = flag();
    q.resultBeforeFlag = flag();
    q.lowResOnLargeGrid = flag();
    q.lowResScrollsFour = flag();
    return inRange;
}

void writeSections(StateWriter& w, const MachineState& s, const Sha1Digest& rom,
                   const StatePlay& play) {
    beginSection(w, romTag, rom.size());
    w.bytes(rom.data(), rom.size());

    beginSection(w, machineTag, machineSize);
    w.byte(static_cast<std::uint8_t>(s.profile));
    w.byte(static_cast<std::uint8_t>(s.timing));
    w.byte(static_cast<std::uint8_t>(s.fonts));
    writeQuirks(w, s.quirks);
    w.u32(s.memoryLimit);
    w.u32(s.romAddress);
    w.u32(static_cast<std::uint32_t>(s.registerDelay));

    beginSection(w, cpuTag, cpuSize);
    writeFlags(w, s);
    w.byte(static_cast<std::uint8_t>(s.keyWaitHeld));
    w.byte(static_cast<std::uint8_t>(s.sp));
    w.u32(s.pc);
    w.u32(s.I);
    w.byte(static_cast<std::uint8_t>(s.delayTimer));
    w.byte(static_cast<std::uint8_t>(s.soundTimer));
    w.u16(s.opcode);
    w.u16(s.lastOpcode);
    w.u32(s.lastOpcodeAddress);
    w.u32(s.romEnd);
    w.u32(s.stepCounter);
    w.u32(s.randomState);
    writeStackAndRegisters(w, s);
    w.bytes(s.flagRegisters, sizeof s.flagRegisters);

    beginSection(w, displayTag, displaySize);
    w.byte(s.planes);
    writePlane(w, s, 1);
    writePlane(w, s, 2);

    beginSection(w, soundTag, soundSize);
    w.byte(s.pitch);
    w.bytes(s.audioPattern.data(), s.audioPattern.size());
    w.u32(s.patternPosition);

    // The one section whose size differs between machines: it holds the memory up to memoryLimit,
    // not the whole array.
    beginSection(w, memoryTag, s.memoryLimit);
    w.bytes(s.memory, s.memoryLimit);

    beginSection(w, playTag, playSize);
    w.u32(static_cast<std::uint32_t>(play.instructionsPerFrame));
    w.byte(static_cast<std::uint8_t>(play.quarterTurns));
}

// The sections of version 2, each read once; the memory last, as its size is the machine's.
struct Sections {
    // The pointers lead into the file's own bytes, with nothing copied, so those bytes must
    // outlive this struct. Null means the section has not been found, which is also how
    // findSections notices one given twice.
    const std::uint8_t* rom = nullptr;
    const std::uint8_t* machine = nullptr;
    const std::uint8_t* cpu = nullptr;
    const std::uint8_t* display = nullptr;
    const std::uint8_t* sound = nullptr;
    const std::uint8_t* memory = nullptr;
    std::size_t memorySize = 0;
    const std::uint8_t* play = nullptr;
};

struct KnownSection {
    Tag tag;
    // The member of Sections that the section's address goes to, so that one loop can fill and
    // check them all without a case for each tag.
    const std::uint8_t* Sections::*at;
    std::size_t size; // 0: any size (the memory)
};
constexpr KnownSection knownSections[] = {
    {romTag, &Sections::rom, std::tuple_size_v<Sha1Digest>},
    {machineTag, &Sections::machine, machineSize},
    {cpuTag, &Sections::cpu, cpuSize},
    {displayTag, &Sections::display, displaySize},
    {soundTag, &Sections::sound, soundSize},
    {memoryTag, &Sections::memory, 0},
    {playTag, &Sections::play, playSize},
};
// stateFileSize counts sectionCount section headers, so a section added to the table without
// raising the count stops the build here.
static_assert(std::size(knownSections) == sectionCount);

// Finds the sections between `at` and `end`; the reason they are refused, or empty.
std::string findSections(const std::uint8_t* at, const std::uint8_t* end, Sections& found) {
    while (at != end) {
        if (static_cast<std::size_t>(end - at) < sectionHeaderSize) {
            return "save state cut short";
        }
        Tag tag;
        std::memcpy(tag.data(), at, tag.size());
        const std::uint32_t size = readLittleU32(at + 4);
        at += sectionHeaderSize;
        // The size comes from the file, so it is compared with the bytes that remain before `at`
        // moves. Adding first could form a pointer past `end`, and the loop, which stops only when
        // `at` equals `end`, would run on.
        if (static_cast<std::size_t>(end - at) < size) {
            return "save state cut short";
        }
        const KnownSection* known = nullptr;
        for (const KnownSection& section : knownSections) {
            if (section.tag == tag) {
                known = &section;
            }
        }
        if (known == nullptr) {
            // An unknown section that is not required falls through to the step over its contents
            // below, so a file with extra optional sections still loads.
            if (isRequired(tag)) {
                return "save state of a newer Tavik: unknown section " + tagText(tag);
            }
        } else if (found.*known->at != nullptr) {
            return "save state damaged: section " + tagText(tag) + " given twice";
        } else if (known->size != 0 && size != known->size) {
            return "save state damaged: section " + tagText(tag) + " of " + std::to_string(size) +
                   " bytes, expected " + std::to_string(known->size);
        } else {
            found.*known->at = at;
            // The memory's size is not fixed by the table, so it is kept for readMachine to
            // compare with the machine's memoryLimit.
            if (known->at == &Sections::memory) {
                found.memorySize = size;
            }
        }
        at += size;
    }
    for (const KnownSection& section : knownSections) {
        if (found.*section.at == nullptr && isRequired(section.tag)) {
            return "save state damaged: its section " + tagText(section.tag) + " is missing";
        }
    }
    return {};
}

// The machine of the sections into `s`; the reason it is refused, or empty.
std::string readMachine(const Sections& found, MachineState& s) {
    // findSections has already held each fixed section to its size, so the reads below use up just
    // the bytes that are there. They follow the order of writeSections field by field.
    StateReader m(found.machine);
    const std::uint8_t profile = m.byte();
    // The byte must be an index into `profiles`, and is checked before it becomes a Profile.
    if (profile >= std::size(profiles)) {
        return "save state of unknown profile " + std::to_string(profile);
    }
    s.profile = static_cast<Profile>(profile);
    s.timing = static_cast<Timing>(m.byte());
    s.fonts = static_cast<FontSet>(m.byte());
    if (!readQuirks(m, s.quirks)) {
        return "save state refused: a quirk neither on nor off";
    }
    s.memoryLimit = m.u32();
    s.romAddress = m.u32();
    s.registerDelay = static_cast<std::int32_t>(m.u32());

    StateReader c(found.cpu);
    if (!readFlags(c, s)) {
        return "save state refused: unknown flags";
    }
    // Through a signed byte, so that a negative value survives the file: -1 is stored as 0xFF and
    // comes back as -1.
    s.keyWaitHeld = static_cast<std::int8_t>(c.byte());
    s.sp = c.byte();
    s.pc = c.u32();
    s.I = c.u32();
    s.delayTimer = c.byte();
    s.soundTimer = c.byte();
    s.opcode = c.u16();
    s.lastOpcode = c.u16();
    s.lastOpcodeAddress = c.u32();
    s.romEnd = c.u32();
    s.stepCounter = c.u32();
    s.randomState = c.u32();
    readStackAndRegisters(c, s);
    c.bytes(s.flagRegisters, sizeof s.flagRegisters);

    StateReader d(found.display);
    s.planes = d.byte();
    readPlane(d, s, 1);
    readPlane(d, s, 2);

    StateReader a(found.sound);
    s.pitch = a.byte();
    a.bytes(s.audioPattern.data(), s.audioPattern.size());
    s.patternPosition = a.u32();

    // Checked once the fields are all in. The memory is copied only after this and the size check
    // below have passed, since memoryLimit is itself a number from the file.
    if (const char* reason = machineStateOutOfRange(s)) {
        return std::string("save state refused: ") + reason;
    }
    // The copy below takes memoryLimit bytes, so a shorter section would be read past its end.
    if (found.memorySize != s.memoryLimit) {
        return "save state damaged: memory of " + std::to_string(found.memorySize) +
               " bytes, expected " + std::to_string(s.memoryLimit);
    }
    std::memcpy(s.memory, found.memory, s.memoryLimit);
    return {};
}

// Checks from the outside in: length, sections, checksum, rom, how it was played, then the
// machine. `state` and `play` are assigned together at the very end, so each refusal leaves both
// as they were.
std::string readVersion2(const std::uint8_t* bytes, std::size_t size, const Sha1Digest& rom,
                         MachineState& state, std::optional<StatePlay>& play) {
    // At least 10 bytes of header and 4 of checksum: with fewer, the subtractions below would go
    // outside the file.
    if (size < headerSize + checksumSize) {
        return "save state cut short";
    }
    Sections found;
    // The sections are looked through before the checksum is known to match, but a refusal is held
    // back until then: in a damaged file a tag or size may itself be the damage, and only "cut
    // short" is reported in place of the checksum.
    const std::string sectionsRefused =
        findSections(bytes + headerSize, bytes + size - checksumSize, found);
    if (crc32(bytes, size - checksumSize) != readLittleU32(bytes + size - checksumSize)) {
        // A file cut short has the wrong checksum too: saying so tells more.
        return sectionsRefused == "save state cut short"
                   ? sectionsRefused
                   : "save state damaged: its checksum does not match";
    }
    if (!sectionsRefused.empty()) {
        return sectionsRefused;
    }
    // found.rom cannot be null here: findSections refuses a file that lacks a required section.
    if (std::memcmp(found.rom, rom.data(), rom.size()) != 0) {
        return "save state of another rom";
    }
    // Stays empty when the file has no play section, and then empties the caller's `play` too, so
    // that no older value is taken for this state's.
    std::optional<StatePlay> readPlay;
    if (found.play != nullptr) {
        StateReader p(found.play);
        const std::uint32_t count = p.u32();
        const std::uint8_t turns = p.byte();
        // Compared unsigned, so a negative count fails as well: -1 is stored as 4294967295, above
        // the maximum. The turns are quarter turns, 0 to 3.
        if (count < static_cast<std::uint32_t>(minInstructionsPerFrame) ||
            count > static_cast<std::uint32_t>(maxInstructionsPerFrame) || turns > 3) {
            return "save state refused: how it was played is out of range";
        }
        readPlay = StatePlay{static_cast<std::int32_t>(count), turns};
    }
    // Read into a copy, so that a refusal leaves `state` as it was; on the heap, as it is larger
    // than a small stack (the page's) holds.
    const auto read = std::make_unique<MachineState>();
    if (std::string reason = readMachine(found, *read); !reason.empty()) {
        return reason;
    }
    state = *read;
    play = readPlay;
    return {};
}

// A state of a form before version 2 kept only its profile's sprite edges: its other quirks, its
// fonts and its rom address are the rom's for that profile, as the program that saved it ran it.
void restoreRomSettings(MachineState& state, const std::optional<RomInfo>& known) {
    const RomRunSettings own = romRunSettings(known ? &*known : nullptr, state.profile);
    // Kept aside because the next line replaces the quirks as a whole, the saved sprite edges
    // among them.
    const SpriteEdges edges = state.quirks.spriteEdges;
    state.quirks = own.quirks;
    state.quirks.spriteEdges = edges;
    state.fonts = own.fonts;
    state.romAddress = own.romAddress;
}

} // namespace

std::vector<std::uint8_t> writeStateFile(const MachineState& state, const Sha1Digest& rom,
                                         const StatePlay& play) {
    std::vector<std::uint8_t> out(stateFileSize(state.memoryLimit));
    std::memcpy(out.data(), magic, sizeof magic);
    out[sizeof magic] = static_cast<std::uint8_t>(stateFileVersion);
    // The version is stored low byte first, as readLittleU16 takes it back: version 2 is the bytes
    // 2, 0.
    out[sizeof magic + 1] = static_cast<std::uint8_t>(stateFileVersion >> 8);
    StateWriter w(out.data() + headerSize);
    writeSections(w, state, rom, play);
    // Must come after the header and sections are complete, as it covers every byte but its own
    // four.
    const std::uint32_t crc = crc32(out.data(), out.size() - checksumSize);
    for (std::size_t i = 0; i < checksumSize; ++i) {
        out[out.size() - checksumSize + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    }
    return out;
}

// Tells the form by its first bytes. The current version is handed on whole to readVersion2; the
// older forms are decoded into `read`, so that a refusal leaves `state` and `play` untouched.
std::string readStateFile(const std::uint8_t* bytes, std::size_t size, const Sha1Digest& rom,
                          const std::optional<RomInfo>& known, MachineState& state,
                          std::optional<StatePlay>& play) {
    const auto read = std::make_unique<MachineState>();
    std::string reason;
    if (size >= headerSize && std::memcmp(bytes, magic, sizeof magic) == 0) {
        const std::uint16_t version = readLittleU16(bytes + sizeof magic);
        if (version == stateFileVersion) {
            return readVersion2(bytes, size, rom, state, play);
        }
        // Version 1 goes on to the tests below. It does not pass for a bare machine state: the
        // bytes after "TVKS" are 'A' and 'V', which read as version 0x5641, 22081, far above the
        // range. So it reaches readSaveState, as do bytes with neither magic, and that function
        // gives the reason for refusing them.
        if (version != 1) {
            return "save state of format version " + std::to_string(version) +
                   ", this Tavik reads versions 1 to " + std::to_string(stateFileVersion);
        }
    }
    // The page's earlier bare machine state: its own magic and one of its versions, 1 to 3.
    if (size >= sizeof bareMachineMagic + 2 &&
        std::memcmp(bytes, bareMachineMagic, sizeof bareMachineMagic) == 0 &&
        readLittleU16(bytes + sizeof bareMachineMagic) >= 1 &&
        readLittleU16(bytes + sizeof bareMachineMagic) <= machineStateFormatVersion) {
        reason = deserialize(bytes, size, *read);
        if (!reason.empty()) {
            return "save state refused: " + reason;
        }
    } else {
        reason = readSaveState(bytes, size, rom, *read);
        if (!reason.empty()) {
            return reason;
        }
    }
    // Needs the state decoded first, as the settings are looked up by the profile it was saved
    // with.
    restoreRomSettings(*read, known);
    state = *read;
    // The older forms give no way of playing, so a value the caller had before is cleared.
    play.reset();
    return {};
}

// The size with memory at its full capacity. The other parts are of fixed size, so no file that
// writeStateFile makes is larger, and a buffer of this size holds any of them.
std::size_t largestStateFileSize() {
    return stateFileSize(MachineState::memoryCapacity);
}
