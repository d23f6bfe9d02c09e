#pragma once

#include "play/play_choices.h"
#include "play/rom_database.h"
#include "play/rom_play.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A rom's own settings, which a user keeps for one rom over the settings for all roms, and the
// one rule of which choice a rom runs with: the command line's for this run, then the rom's own,
// then, under Automatic, the rom database's, then the settings for all roms. Every front end
// that keeps settings stores a rom's own by its SHA-1 in its own place (the desktop in a file of
// the user's configuration folder) and plays the rom as this resolves it.

// What a front end's command line (or the page's address) sets for one run, over every stored
// choice.
struct PlayOverrides {
    std::optional<TimingChoice> timing = std::nullopt;
    std::optional<std::optional<std::int32_t>> instructionsPerFrame = std::nullopt;
    std::optional<ProfileChoice> profile = std::nullopt;
};

// The choices kept for one rom. Each one missing is the settings for all roms'; the colours
// stand together, all four cell colours or none.
struct RomChoices {
    std::optional<TimingChoice> timing = std::nullopt;
    std::optional<std::optional<std::int32_t>> instructionsPerFrame = std::nullopt;
    std::optional<ProfileChoice> profile = std::nullopt;
    std::optional<CellColors> colors = std::nullopt;

    bool empty() const { return !timing && !instructionsPerFrame && !profile && !colors; }

    friend bool operator==(const RomChoices&, const RomChoices&) = default;
};

// The play settings a rom runs with: `allRoms` with the rom's own choices over it and the run's
// overrides over both. The rom database comes in below, where the result says Automatic.
PlaySettings romPlaySettings(const PlaySettings& allRoms, const std::optional<RomChoices>& own,
                             const PlayOverrides& overrides);

// How a rom plays, resolved once for every front end.
struct RomPlayPick {
    PlaySettings settings; // the choices in effect for the rom, as Options shows them
    RomPlay play;
    CellColors colors;        // the colours its display is drawn in
    bool ownSettings = false; // the rom runs on choices of its own
};

// The one precedence: `own` (when it holds any choice) over the settings for all roms
// (`allRoms`, drawn in `allRomsColors`, the rom database's colours taken where `useRomColors`),
// the overrides over everything; `known` and `romSize` go to the one rule of Automatic. A rom
// with colours of its own is drawn in them, whatever the database gives it.
RomPlayPick pickRomPlay(const PlaySettings& allRoms, const CellColors& allRomsColors,
                        bool useRomColors, const std::optional<RomChoices>& own,
                        const PlayOverrides& overrides, const std::optional<RomInfo>& known,
                        std::size_t romSize);

// The title of a rom being played (romPlayTitle), which says when it runs on its own settings:
// "Tavik - Br8kout (CHIP-8, 7 per frame, own settings)".
std::string pickedRomTitle(const RomPlayPick& pick, const std::optional<RomInfo>& known,
                           std::string_view fileName);

// The entries a rom's own choices are stored as, in the settings file's own texts ("Timing",
// "Instructions per frame", "Profile", the four colours as decimal 0xAARRGGBB), and back:
// `valueOf` gives an entry's text or nothing. An entry missing or unreadable is left out, and
// so are the colours unless all four read; nothing comes back when no choice reads at all.
using ChoiceEntries = std::vector<std::pair<std::string, std::string>>;
ChoiceEntries romChoicesEntries(const RomChoices& choices);
std::optional<RomChoices>
romChoicesFromEntries(const std::function<std::optional<std::string>(const char* name)>& valueOf);
