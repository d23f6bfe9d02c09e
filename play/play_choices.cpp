/*
 * Converts timing, profile and speed choices from text, and timings back to it. timingFromText
 * compares with what timingText writes, so both directions share one spelling.
 */
#include "play/play_choices.h"

#include <charconv>

std::string_view timingText(TimingChoice timing) {
    if (timing.automatic) {
        return automaticText;
    }
    return timing.timing == Timing::realTime ? "Real time" : "Classic";
}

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
        return ProfileChoice{.automatic = true};
    }
    if (const std::optional<Profile> profile = profileFromName(text)) {
        return ProfileChoice{.profile = *profile};
    }
    return std::nullopt;
}

std::optional<std::int32_t> instructionsPerFrameFromText(std::string_view text) {
    std::int32_t value = 0;
    // from_chars stops at the first character that does not fit, so the end is checked too: "12x"
    // is refused, as are an empty text and a leading space or "+".
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failed != std::errc() || end != text.data() + text.size() ||
        value < minInstructionsPerFrame || value > maxInstructionsPerFrame) {
        return std::nullopt;
    }
    return value;
}
