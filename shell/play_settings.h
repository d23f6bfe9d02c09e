#pragma once

#include "play/play_choices.h"

#include <cstdint>
#include <optional>

// The desktop's play settings: the stored ones (play/play_choices.h) and this run's overrides.

// What the command line sets for one run, over the stored settings.
struct PlayOverrides {
    std::optional<TimingChoice> timing = std::nullopt;
    std::optional<std::optional<std::int32_t>> instructionsPerFrame = std::nullopt;
    std::optional<ProfileChoice> profile = std::nullopt;
};

// The program's stored settings with the overrides of this run.
PlaySettings effectivePlaySettings();

// The Options dialog confirmed `chosen`, shown from effectivePlaySettings(): a setting the user
// changed is stored and ends its override; one left at its override keeps the override and the
// stored value under it.
void confirmPlaySettings(const PlaySettings& chosen);

