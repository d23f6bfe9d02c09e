#pragma once

#include "core/frame.h"
#include "core/profile.h"

#include <cstdint>
#include <optional>
#include <string_view>

// What a user may choose of how a rom is paced and which variant of CHIP-8 it runs as, on every
// front end. The defaults play a rom the rom database knows as its authors meant it, and run
// every other rom on Tavik's own machine exactly as it has always run.

// One profile, or the rom database's choice for each rom.
struct ProfileChoice {
    bool automatic = false;
    Profile profile = defaultProfile; // the profile when not automatic

    friend bool operator==(const ProfileChoice&, const ProfileChoice&) = default;
};

// One of the machine's own timings (core/machine.h), or Automatic: real time for a rom that the
// rom database lists with a profile Tavik runs, classic for every other rom. A fixed timing
// converts into a choice, so that a timing stands wherever a choice is asked for.
struct TimingChoice {
    bool automatic = false;
    Timing timing = Timing::classic; // the timing when not automatic

    constexpr TimingChoice() = default;
    constexpr TimingChoice(Timing fixed) : timing(fixed) {}

    friend bool operator==(const TimingChoice&, const TimingChoice&) = default;
};

inline constexpr TimingChoice automaticTiming = [] {
    TimingChoice choice;
    choice.automatic = true;
    return choice;
}();

// In the order of the Options dialog's list: the two timings, then Automatic.
inline constexpr TimingChoice timingChoices[] = {Timing::classic, Timing::realTime,
                                                 automaticTiming};

struct PlaySettings {
    // Classic, 60 frames a second, or the rom database's choice.
    TimingChoice timing = automaticTiming;
    // Instructions per frame in real time; nothing: the rom database's tick rate, else the
    // profile's own.
    std::optional<std::int32_t> instructionsPerFrame = std::nullopt;
    ProfileChoice profile = {.automatic = true};
    // What Automatic runs a rom as that the database does not know.
    Profile fallbackProfile = defaultProfile;
    // Each rom's flag registers are kept between runs (profiles with registers of their own).
    bool keepFlagRegisters = true;

    friend bool operator==(const PlaySettings&, const PlaySettings&) = default;
};

// The texts of the settings file and the command line, and back; nothing for an unknown text.
inline constexpr std::string_view automaticText = "Automatic";
// "Classic", "Real time" or `automaticText`.
std::string_view timingText(TimingChoice timing);
std::optional<TimingChoice> timingFromText(std::string_view text);
// A profile's short name, or `automaticName` (the settings file's "Automatic", the command
// line's "auto") for the rom database's choice.
std::optional<ProfileChoice> profileChoiceFromText(std::string_view text,
                                                   std::string_view automaticName);
std::optional<std::int32_t> instructionsPerFrameFromText(std::string_view text);
