/*
 * Lays this run's overrides over the stored play settings, takes confirmed choices back into both,
 * and converts settings to and from text.
 */
#include "shell/play_settings.h"

#include "shell/program.h"

#include <charconv>

namespace {

// A setting the user left as its override shows it keeps the override; any other choice is
// the user's new setting.
template <typename Value>
void confirm(const Value& chosen, Value& stored, std::optional<Value>& override) {
    // With classic stored and real time as override, confirming real time changes neither;
    // confirming Automatic stores Automatic and drops the override.
    if (override && *override == chosen) {
        return;
    }
    stored = chosen;
    override.reset();
}

} // namespace

PlaySettings effectivePlaySettings() {
    PlaySettings effective = program.playSettings;
    effective.timing = program.playOverrides.timing.value_or(effective.timing);
    // The optional is nested: an empty outer one means no override, while a set outer one holding
    // nothing overrides a stored number with Automatic.
    effective.instructionsPerFrame =
        program.playOverrides.instructionsPerFrame.value_or(effective.instructionsPerFrame);
    effective.profile = program.playOverrides.profile.value_or(effective.profile);
    return effective;
}

void confirmPlaySettings(const PlaySettings& chosen) {
    confirm(chosen.timing, program.playSettings.timing, program.playOverrides.timing);
    confirm(chosen.instructionsPerFrame, program.playSettings.instructionsPerFrame,
            program.playOverrides.instructionsPerFrame);
    confirm(chosen.profile, program.playSettings.profile, program.playOverrides.profile);
    program.playSettings.fallbackProfile = chosen.fallbackProfile;
    program.playSettings.keepFlagRegisters = chosen.keepFlagRegisters;
}

std::string_view timingText(TimingChoice timing) {
    if (timing.automatic) {
        return automaticText;
    }
    return timing.timing == Timing::realTime ? "Real time" : "Classic";
}

// Compares with timingText's own results, so the two cannot drift apart; the match is exact, case
// included.
std::optional<TimingChoice> timingFromText(std::string_view text) {
    for (TimingChoice timing : timingChoices) {
        if (text == timingText(timing)) {
            return timing;
        }
    }
    return std::nullopt;
}

std::optional<ProfileChoice> profileChoiceFromText(std::string_view text,
                                                   std::string_view automaticName) {
    if (text == automaticName) {
        // `profile` keeps its default here, so that two automatic choices compare equal.
        return ProfileChoice{.automatic = true};
    }
    if (const std::optional<Profile> profile = profileFromName(text)) {
        return ProfileChoice{.profile = *profile};
    }
    return std::nullopt;
}

std::optional<std::int32_t> instructionsPerFrameFromText(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so "30x" parses as 30 and only the
    // end check refuses it. Empty and overflowing texts set `failed`.
    if (failed != std::errc() || end != text.data() + text.size() ||
        value < minInstructionsPerFrame || value > maxInstructionsPerFrame) {
        return std::nullopt;
    }
    return value;
}
