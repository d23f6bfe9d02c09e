#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

// The compatibility profiles: Tavik's own machine, and one profile for each CHIP-8 variant of
// the rom database that Tavik can run. A profile is pure data here: its quirk set, its default
// speed and its names. The instructions read the quirks; nothing in this header acts on them.
// The register delay that Tavik's machine runs with unless the user sets another.
inline constexpr std::int32_t tavikRegisterDelay = 20;

enum class Profile : std::uint8_t {
    tavik,
    originalChip8,
    modernChip8,
    chip48,
    superChip10,
    superChip11,
    superChipModern,
    xoChip,
};

// What a sprite does where it meets the screen's right or bottom edge.
enum class SpriteEdges : std::uint8_t {
    spillIntoNextRow, // Tavik's machine: a pixel past a row's end lands at the next row's start
    clip,             // pixels past the edge are dropped
    wrap,             // pixels past the edge reappear at the opposite edge
};

// The ways in which the variants differ. The first seven are the quirks of the rom database, by
// its names; the last two are behaviours of the old interpreters that the database leaves out.
struct Quirks {
    bool shift;                 // 8XY6 and 8XYE shift vX in place instead of shifting vY into vX
    bool memoryIncrementByX;    // FX55 and FX65 advance I by X instead of X + 1
    bool memoryLeaveIUnchanged; // FX55 and FX65 leave I as it was
    SpriteEdges spriteEdges;    // the database's "wrap" quirk is SpriteEdges::wrap, else clip
    bool jump;                  // BXNN jumps to XNN + vX instead of NNN + v0
    bool vblank;                // DXYN waits for the next vertical blank before drawing
    bool logic;                 // 8XY1, 8XY2 and 8XY3 set vF to 0 afterwards
    bool keyWaitsForRelease;    // FX0A completes when the key is released, not while it is held
    bool resultBeforeFlag;      // 8XY4 to 8XYE store vX first, then vF: with X = F the flag wins
    // The HP48's compatibility mode: the 64 x 32 mode is drawn as 2 x 2 cells on the 128 x 64
    // grid, so the scrolls move cells of that grid, and DXYN waits for the frame in it.
    bool lowResOnLargeGrid = false;
    // 00FB and 00FC move 4 pixels in the 64 x 32 mode too, not 2.
    bool lowResScrollsFour = false;

    friend constexpr bool operator==(const Quirks&, const Quirks&) = default;
};

// The digit fonts that a profile's machine holds below 0x200, small font always at 0x000.
enum class FontSet : std::uint8_t {
    tavik,     // Tavik's small digits, and the same row-doubled at 0x080
    vip,       // the COSMAC VIP's small digits; no large ones
    superChip, // the modern small digits, SUPER-CHIP 1.1's 8 x 10 digits 0-9 at 0x050
    modern,    // the modern environment: its small digits, its large digits 0-F at 0x050
};

// Where FX30 finds the large digits of a font set. Every set but Tavik's has them at 0x050, so
// the set that the rom database names for a rom never moves them from its profile's.
constexpr std::uint32_t largeFontAddressOf(FontSet fonts) {
    return fonts == FontSet::tavik ? 0x080 : 0x050;
}

struct ProfileInfo {
    Profile profile;
    std::string_view name;        // for the command line and the settings file: short, lower case
    std::string_view displayName; // for menus and dialogs
    std::string_view platformId;  // the rom database's id of the platform; empty for Tavik
    std::int32_t defaultTickrate; // instructions per frame in real time when nothing else says
    Quirks quirks;
    std::uint32_t memorySize = 0x1000; // bytes of memory, a power of two
    FontSet fonts = FontSet::tavik;    // unless the rom database names the rom's own
    // FX75 and FX85's registers, kept apart from memory; 0: in memory, as on Tavik's machine.
    std::uint8_t flagRegisters = 0;
    // XO-CHIP's additions: its instructions, two drawing planes and the sampled sound.
    bool xoChip = false;
};

// In the order of `Profile`, so a profile's entry is profiles[index].
inline constexpr ProfileInfo profiles[] = {
    // Tavik's machine as it has always run. In real time it keeps the instructions it runs per
    // timer tick in classic timing by default.
    {Profile::tavik,
     "tavik",
     "Tavik",
     "",
     tavikRegisterDelay,
     {.shift = true,
      .memoryIncrementByX = false,
      .memoryLeaveIUnchanged = true,
      .spriteEdges = SpriteEdges::spillIntoNextRow,
      .jump = false,
      .vblank = false,
      .logic = false,
      .keyWaitsForRelease = false,
      .resultBeforeFlag = false}},
    {Profile::originalChip8,
     "chip8",
     "CHIP-8 (COSMAC VIP)",
     "originalChip8",
     15,
     {.shift = false,
      .memoryIncrementByX = false,
      .memoryLeaveIUnchanged = false,
      .spriteEdges = SpriteEdges::clip,
      .jump = false,
      .vblank = true,
      .logic = true,
      .keyWaitsForRelease = true,
      .resultBeforeFlag = true},
     0x1000,
     FontSet::vip,
     8},
    {Profile::modernChip8,
     "chip8-modern",
     "Modern CHIP-8",
     "modernChip8",
     12,
     {.shift = false,
      .memoryIncrementByX = false,
      .memoryLeaveIUnchanged = false,
      .spriteEdges = SpriteEdges::clip,
      .jump = false,
      .vblank = false,
      .logic = false,
      .keyWaitsForRelease = true,
      .resultBeforeFlag = true},
     0x1000,
     FontSet::modern,
     8},
    {Profile::chip48,
     "chip48",
     "CHIP-48",
     "chip48",
     30,
     {.shift = true,
      .memoryIncrementByX = true,
      .memoryLeaveIUnchanged = false,
      .spriteEdges = SpriteEdges::clip,
      .jump = true,
      .vblank = false,
      .logic = false,
      .keyWaitsForRelease = true,
      .resultBeforeFlag = true},
     0x1000,
     FontSet::superChip,
     8},
    {Profile::superChip10,
     "schip1.0",
     "SUPER-CHIP 1.0",
     "superchip1",
     30,
     {.shift = true,
      .memoryIncrementByX = true,
      .memoryLeaveIUnchanged = false,
      .spriteEdges = SpriteEdges::clip,
      .jump = true,
      .vblank = false,
      .logic = false,
      .keyWaitsForRelease = true,
      .resultBeforeFlag = true,
      .lowResOnLargeGrid = true},
     0x1000,
     FontSet::superChip,
     8},
    {Profile::superChip11,
     "schip1.1",
     "SUPER-CHIP 1.1",
     "superchip",
     30,
     {.shift = true,
      .memoryIncrementByX = false,
      .memoryLeaveIUnchanged = true,
      .spriteEdges = SpriteEdges::clip,
      .jump = true,
      .vblank = false,
      .logic = false,
      .keyWaitsForRelease = true,
      .resultBeforeFlag = true,
      .lowResOnLargeGrid = true},
     0x1000,
     FontSet::superChip,
     8},
    // SUPER-CHIP 1.1 as the newer games and their authors' emulators have it: no display wait,
    // and the scrolls move whole pixels of the current mode.
    {Profile::superChipModern,
     "schip-modern",
     "SUPER-CHIP, modern",
     "superchip",
     30,
     {.shift = true,
      .memoryIncrementByX = false,
      .memoryLeaveIUnchanged = true,
      .spriteEdges = SpriteEdges::clip,
      .jump = true,
      .vblank = false,
      .logic = false,
      .keyWaitsForRelease = true,
      .resultBeforeFlag = true,
      .lowResScrollsFour = true},
     0x1000,
     FontSet::superChip,
     8},
    {Profile::xoChip,
     "xochip",
     "XO-CHIP",
     "xochip",
     100,
     {.shift = false,
      .memoryIncrementByX = false,
      .memoryLeaveIUnchanged = false,
      .spriteEdges = SpriteEdges::wrap,
      .jump = false,
      .vblank = false,
      .logic = false,
      .keyWaitsForRelease = true,
      .resultBeforeFlag = true,
      .lowResScrollsFour = true},
     0x10000,
     FontSet::modern,
     16,
     true},
};

constexpr bool profilesInEnumOrder() {
    for (std::size_t index = 0; index < std::size(profiles); ++index) {
        if (static_cast<std::size_t>(profiles[index].profile) != index) {
            return false;
        }
    }
    return true;
}
static_assert(profilesInEnumOrder());
static_assert(std::size(profiles) == static_cast<std::size_t>(Profile::xoChip) + 1);

inline constexpr Profile defaultProfile = Profile::tavik;

constexpr const ProfileInfo& profileInfo(Profile profile) {
    return profiles[static_cast<std::size_t>(profile)];
}

constexpr const Quirks& quirksOf(Profile profile) {
    return profileInfo(profile).quirks;
}

// The profile that a command line or a settings file names; nothing for an unknown name.
constexpr std::optional<Profile> profileFromName(std::string_view name) {
    for (const ProfileInfo& info : profiles) {
        if (info.name == name) {
            return info.profile;
        }
    }
    return std::nullopt;
}

// The profile that runs a platform of the rom database; nothing for a platform Tavik cannot run.
// Of two profiles of one platform the later runs it: the platform as its games were tested on,
// while the earlier stays the user's choice.
constexpr std::optional<Profile> profileFromPlatformId(std::string_view platformId) {
    if (platformId.empty()) {
        return std::nullopt;
    }
    std::optional<Profile> found;
    for (const ProfileInfo& info : profiles) {
        if (info.platformId == platformId) {
            found = info.profile;
        }
    }
    return found;
}
