#pragma once

#include "core/profile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// How the machine's time passes. Classic: the timers tick once every `registerDelay`
// instructions and every change of the display is presented at once. Real time: the frame
// function (core/frame.h) runs a number of instructions per frame, ticks the timers once and
// presents the display once at the frame's end if it changed.
enum class Timing : std::uint8_t { classic, realTime };

// Everything the emulated machine is, and nothing of the program that runs it: a plain value
// that copies with memcpy and compares with ==. A copy is a snapshot; serialize and deserialize
// turn it into bytes and back (the format is described below).
struct MachineState {
    // Memory has room for the largest platform; a profile's own limit is `memoryLimit`, a power
    // of two, and every address the machine forms is reduced to it.
    static constexpr std::uint32_t memoryCapacity = 0x10000;
    static constexpr std::uint32_t romStart = 0x200;
    // The largest rom of the platforms Tavik runs, XO-CHIP's; a profile's own limit is
    // `memoryLimit - romStart`.
    static constexpr std::uint32_t maxRomSize = memoryCapacity - romStart;
    static constexpr std::uint32_t displayCells = 128 * 64;
    static constexpr std::uint32_t stackDepth = 16;
    // Tavik keeps FX75's registers in memory at flagSaveArea; the other profiles apart from
    // memory, as many as the profile's flagRegisters.
    static constexpr std::uint32_t flagSaveArea = 0x130;
    static constexpr std::uint32_t flagRegisterCapacity = 16;
    static constexpr std::int32_t defaultRegisterDelay = tavikRegisterDelay;

    std::uint8_t memory[memoryCapacity] = {};
    std::uint8_t V[16] = {};
    std::uint32_t I = 0;
    std::uint32_t pc = romStart;
    std::uint32_t stack[stackDepth] = {};
    std::int32_t sp = 0;
    std::int32_t delayTimer = 0;
    std::int32_t soundTimer = 0;
    std::uint8_t keys[16] = {};
    // display[y * W + x], W = 128 on the large grid (onLargeGrid) and 64 otherwise. A cell holds
    // one bit a drawing plane, bit 0 plane 1 and bit 1 plane 2, so its value is its colour index:
    // 0 dark, 1 plane 1, 2 plane 2, 3 both. Only XO-CHIP draws into plane 2.
    std::uint8_t display[displayCells] = {};
    bool hiRes = false;
    std::uint16_t opcode = 0;
    std::uint16_t lastOpcode = 0;
    std::uint32_t lastOpcodeAddress = 0;
    std::uint32_t romEnd = 0;
    std::uint8_t romSignature[8] = {};
    std::uint8_t flagRegisters[flagRegisterCapacity] = {};
    // The digit fonts that loadRom installs: the profile's own, or the rom's where the rom
    // database names them.
    FontSet fonts = FontSet::tavik;
    // Where loadRom puts the rom and where a reset starts: 0x200 unless the rom database names
    // another address for the rom. The rom's bytes are memory[romAddress] up to romEnd.
    std::uint32_t romAddress = romStart;

    // A halting message was raised. Never cleared, not even by a reset: while it is set no
    // emulation pass runs and DXYN draws nothing.
    bool halted = false;
    // Executed instructions per timer tick; 0 ticks on every instruction.
    std::int32_t registerDelay = defaultRegisterDelay;
    // Executed instructions since the last timer tick. Starts at 0 and is never reset, not by a
    // reset nor by a change of the register delay.
    std::uint32_t stepCounter = 0;
    // The generator that CXNN draws from.
    std::uint32_t randomState = 0;

    // The variant the machine behaves as, the quirks it runs with and the size of its memory:
    // all three are set together by Machine::setProfile, never one by one. Tavik's own machine
    // by default.
    Profile profile = defaultProfile;
    Quirks quirks = quirksOf(defaultProfile);
    std::uint32_t memoryLimit = profileInfo(defaultProfile).memorySize;
    Timing timing = Timing::classic;

    // A DXYN that waits for the display ran: in real time it ends the frame, and is cleared by
    // every frame; in classic timing the divider ticks right after it, which clears it.
    bool displayWait = false;
    // FX0A with keyWaitsForRelease: the key seen held while waiting, until it is released;
    // -1 while none was seen.
    std::int8_t keyWaitHeld = -1;

    // XO-CHIP: the planes that drawing, clearing and scrolling act on, bit 0 plane 1 and bit 1
    // plane 2 (FN01). Every other machine keeps plane 1 alone.
    std::uint8_t planes = 1;
    // XO-CHIP's sound: 128 one-bit samples, the first in the top bit of the first byte, played in
    // a loop at 4000 * 2^((pitch - 64) / 48) samples a second while the sound timer runs. Until a
    // rom sets its own (F002) it is a plain square wave of 16 samples, 250 Hz at the start pitch.
    using SoundPattern = std::array<std::uint8_t, 16>;
    static constexpr SoundPattern squareWavePattern = {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00,
                                                       0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00,
                                                       0xFF, 0x00, 0xFF, 0x00};
    SoundPattern audioPattern = squareWavePattern;
    std::uint8_t pitch = 64;
    // Where the pattern plays, in 1/65536 of a sample, below patternCycle. Back to 0 whenever
    // the sound timer reaches 0 or is set to 0; the sound renderer moves it on.
    static constexpr std::uint32_t patternStepsPerSample = 1u << 16;
    static constexpr std::uint32_t patternCycle = 128 * patternStepsPerSample;
    std::uint32_t patternPosition = 0;

    // The mask that reduces an address to the profile's memory.
    std::uint32_t addressMask() const { return memoryLimit - 1; }

    // The grid that `display` holds: 128 x 64 cells in the 128 x 64 mode, and in the 64 x 32
    // mode of a profile that draws it as 2 x 2 cells; 64 x 32 otherwise.
    bool onLargeGrid() const { return hiRes || quirks.lowResOnLargeGrid; }
    // The cells of a row and of a column of that grid.
    std::uint32_t gridColumns() const { return onLargeGrid() ? 128 : 64; }
    std::uint32_t gridRows() const { return onLargeGrid() ? 64 : 32; }

    friend bool operator==(const MachineState&, const MachineState&) = default;
};

// The byte format of a machine state, version 3. All numbers are little-endian.
//
//   offset  size              field
//   0       4                 magic "TVKS"
//   4       2                 format version (3; 1 and 2 are read too)
//   6       1                 profile (Profile's value: 0 Tavik .. 7 XO-CHIP)
//   7       1                 sprite edges (SpriteEdges' value); every other quirk is read
//                             as the profile's own: the few roms that ask for quirks of their
//                             own are known by their SHA-1, from which the program that loads
//                             the state derives them again
//   8       1                 timing (0 classic, 1 real time)
//   9       1                 flags: bit 0 hiRes, bit 1 halted, bit 2 displayWait
//   10      1                 keyWaitHeld (-1 or a key 0..15)
//   11      1                 stack pointer sp (0..16)
//   12      4                 memoryLimit (must be the profile's)
//   16      4                 pc (at most memoryLimit + 0x100: where a skip or BNNN can leave it)
//   20      4                 I (any value: every access through I is reduced to memory)
//   24      4                 delay timer (0..255)
//   28      4                 sound timer (0..255)
//   32      2                 opcode
//   34      2                 last opcode
//   36      4                 last opcode's address (at most memoryLimit + 0x100)
//   40      4                 romEnd (0, or 0x200 .. memoryLimit)
//   44      4                 registerDelay (0 .. 2^31 - 1)
//   48      4                 step counter
//   52      4                 random state
//   56      4 x 16            stack entries (each below memoryLimit)
//   120     16                V0..VF
//   136     16                keys (each 0 or 1)
//   152     8                 rom signature
//   160     1024              display, one bit a cell, cell 0 in the top bit of the first byte
//   1184    16                flag registers
//   1200    1024              plane 2 of the display, as plane 1 above
//   2224    1                 selected planes (0..3)
//   2225    1                 pitch
//   2226    16                sound pattern
//   2242    4                 pattern position (below 2^23)
//   2246    memoryLimit       memory up to the profile's limit (the rest of memory is zero)
//
// Version 1 ends its fields at 1184 and version 2 after the flag registers at 1200, with the
// memory following: before version 2 the flag registers are zero, before version 3 plane 2 is
// dark, plane 1 alone selected and the sound as at a reset. A reader takes all three versions;
// it refuses bytes of another magic or version, of the wrong length, or with a field out of
// its range, and says which.
inline constexpr std::uint16_t machineStateFormatVersion = 3;

// The bytes that serialize writes for a machine with the largest memory: the most it writes.
inline constexpr std::size_t largestMachineStateSize = 2246 + MachineState::memoryCapacity;

std::vector<std::uint8_t> serialize(const MachineState& state);

// The first field of `state` that lies outside its range, as a reason to refuse the state;
// nullptr when every field is in range. Every reader of a state checks it with this.
const char* machineStateOutOfRange(const MachineState& state);

// Reads `size` bytes written by serialize into `state`; an empty string when they were
// accepted, otherwise the reason they were refused, with `state` unchanged.
std::string deserialize(const std::uint8_t* bytes, std::size_t size, MachineState& state);
