#pragma once

#include "core/machine_state.h"
#include "core/profile.h"
#include "play/play_choices.h"
#include "play/rom_database.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How a rom is played: its profile, quirks, fonts, start address, turn, timing and instructions
// per frame, resolved from the user's choices and what the rom database knows of it. Every front
// end plays a rom as this resolves it, so the desktop, the headless runner, the page and the
// libretro core run the same rom alike.

struct RomPlay {
    Profile profile = defaultProfile;
    Timing timing = Timing::classic;
    std::int32_t instructionsPerFrame = profileInfo(defaultProfile).defaultTickrate; // real time
    FontSet fonts = profileInfo(profile).fonts;
    Quirks quirks = quirksOf(profile);
    std::uint32_t romAddress = MachineState::romStart;
    int quarterTurns = 0; // clockwise
    // Under Automatic, a rom the database does not know that only XO-CHIP's memory holds.
    bool chosenBySize = false;
    // Under Automatic, the cell colours the database gives the rom.
    std::optional<RomColors> colors = std::nullopt;

    friend bool operator==(const RomPlay&, const RomPlay&) = default;
};

// The one clamp of instructions per frame, for every value a user or a database gives.
constexpr std::int32_t clampInstructionsPerFrame(std::int64_t count) {
    return static_cast<std::int32_t>(count < minInstructionsPerFrame   ? minInstructionsPerFrame
                                     : count > maxInstructionsPerFrame ? maxInstructionsPerFrame
                                                                       : count);
}

// The largest rom that `profile`'s memory holds from 0x200 on.
constexpr std::size_t largestRomOf(Profile profile) {
    return profileInfo(profile).memorySize - MachineState::romStart;
}

// The one rule of Automatic. The profile: the database's, else XO-CHIP for a rom that only its
// memory holds (`romSize` bytes, past what the fallback profile's holds), else the fallback
// profile. Automatic timing: real time for a rom the database lists with a profile Tavik runs or
// that runs as XO-CHIP by its size, classic otherwise. The instructions per frame: the user's,
// else the
// database's tick rate for a rom it lists with a profile Tavik runs, else the profile's own,
// clamped. The fonts, quirks, start address, turn and colours: the profile's, under Automatic
// what the database gives the rom.
RomPlay resolveRomPlay(const PlaySettings& settings, const std::optional<RomInfo>& known,
                       std::size_t romSize);

// `name` as one line of text shows it: the title and the screen show UTF-8 text on one line,
// while a file name is any bytes but '/' and NUL, and the database's texts are anyone's. A byte
// that starts no well-formed character becomes U+FFFD, and a control character a space.
std::string shownText(std::string_view name);

// The program's name, the title while no rom is played.
inline constexpr std::string_view programTitle = "Tavik";

// The title of a rom being played, `fileName` the name it was opened by (a path's last part is
// taken): "Tavik - " and the database's title or else the file name, then, unless Automatic
// chose nothing for it (a rom the database does not know, that fits the fallback profile), what
// it plays as: "Tavik - Br8kout (CHIP-8, 7 per frame)", "Tavik - big.ch8 (XO-CHIP by its size,
// 100 per frame)", "Tavik - game.ch8 (SUPER-CHIP 1.1, classic)".
std::string romPlayTitle(const PlaySettings& settings, const RomPlay& play,
                         const std::optional<RomInfo>& known, std::string_view fileName);

// The colours the display is drawn in, by cell value (0xAARRGGBB): the user's, or where
// `useRomColors` and Automatic found colours for the rom, those in their place.
using CellColors = std::array<std::uint32_t, 4>;
CellColors shownCellColors(const CellColors& user, bool useRomColors, const RomPlay& play);

struct Machine;

// Loads a rom's `size` bytes into `machine` to be played as `play` has it: the machine takes the
// profile, quirks, fonts and start address, is reset (the generator seeded with `seed`) and given
// the rom. The one set of refusals of every front end: nullptr when the rom runs; otherwise the
// text that tells why (empty, too large for the memory it would run in, not a rom), with the
// machine exactly as it was.
const char* loadRomForPlay(Machine& machine, const std::uint8_t* bytes, std::size_t size,
                           const RomPlay& play, std::uint32_t seed);
