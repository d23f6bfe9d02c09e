#pragma once

#include "core/frame.h"
#include "core/machine.h"
#include "core/profile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How a rom is paced and which variant of CHIP-8 it runs as. The defaults run Tavik's own
// machine exactly as it has always run.

// One profile, or the rom database's choice for each rom.
struct ProfileChoice {
    bool automatic = false;
    Profile profile = defaultProfile; // the profile when not automatic

    friend bool operator==(const ProfileChoice&, const ProfileChoice&) = default;
};

struct PlaySettings {
    // The machine's own timing (core/machine.h): classic, or 60 frames a second.
    Timing timing = Timing::classic;
    // Instructions per frame in real time; nothing: the rom database's tick rate, else the
    // profile's own.
    std::optional<std::int32_t> instructionsPerFrame = std::nullopt;
    ProfileChoice profile = {};
    // What Automatic runs a rom as that the database does not know.
    Profile fallbackProfile = defaultProfile;
    // Each rom's flag registers are kept between runs (profiles with registers of their own).
    bool keepFlagRegisters = true;

    friend bool operator==(const PlaySettings&, const PlaySettings&) = default;
};

// What the command line sets for one run, over the stored settings.
struct PlayOverrides {
    std::optional<Timing> timing = std::nullopt;
    std::optional<std::optional<std::int32_t>> instructionsPerFrame = std::nullopt;
    std::optional<ProfileChoice> profile = std::nullopt;
};

// The program's stored settings with the overrides of this run.
PlaySettings effectivePlaySettings();

// The Options dialog confirmed `chosen`, shown from effectivePlaySettings(): a setting the user
// changed is stored and ends its override; one left at its override keeps the override and the
// stored value under it.
void confirmPlaySettings(const PlaySettings& chosen);

// The texts of the settings file and the command line, and back; nothing for an unknown text.
std::string_view timingText(Timing timing);
std::optional<Timing> timingFromText(std::string_view text);
inline constexpr std::string_view automaticText = "Automatic";
// A profile's short name, or `automaticName` (the settings file's "Automatic", the command
// line's "auto") for the rom database's choice.
std::optional<ProfileChoice> profileChoiceFromText(std::string_view text,
                                                   std::string_view automaticName);
std::optional<std::int32_t> instructionsPerFrameFromText(std::string_view text);
