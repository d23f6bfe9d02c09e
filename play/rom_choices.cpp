/*
 * Layers optional choices over the settings for all roms, and turns one rom's own choices into
 * stored text and back. pickRomPlay merges the settings first, hands the result with the
 * database's record to resolveRomPlay, and settles the colours last, because they depend on the
 * resolved play; pickedRomTitle then words that pick. Writing and reading share the entry names
 * below, so changing one loses the choices already stored under it. Nothing is kept between calls.
 */
#include "play/rom_choices.h"

#include <charconv>

namespace {

constexpr const char* timingEntry = "Timing";
constexpr const char* instructionsEntry = "Instructions per frame";
constexpr const char* profileEntry = "Profile";
// By cell value, as CellColors holds them.
constexpr const char* colorEntries[] = {"Background color", "Pixel color", "Plane 2 color",
                                        "Both planes color"};

// The whole text must be one decimal number that fits 32 bits. from_chars skips no blanks and
// takes no sign or 0x for an unsigned value, so "4294967295" reads, while "4294967296", "-1" and
// "12 " give nothing.
std::optional<std::uint32_t> colorFromText(std::string_view text) {
    std::uint32_t value = 0;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || failed != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

PlaySettings romPlaySettings(const PlaySettings& allRoms, const std::optional<RomChoices>& own,
                             const PlayOverrides& overrides) {
    PlaySettings settings = allRoms;
    if (own) {
        // For the instructions per frame the outer optional says whether a choice was made, and an
        // empty inner one is the choice Automatic. With 20 for all roms and an own choice of
        // Automatic, the result is therefore empty, not 20.
        settings.timing = own->timing.value_or(settings.timing);
        settings.instructionsPerFrame =
            own->instructionsPerFrame.value_or(settings.instructionsPerFrame);
        settings.profile = own->profile.value_or(settings.profile);
    }
    settings.timing = overrides.timing.value_or(settings.timing);
    settings.instructionsPerFrame =
        overrides.instructionsPerFrame.value_or(settings.instructionsPerFrame);
    settings.profile = overrides.profile.value_or(settings.profile);
    return settings;
}

RomPlayPick pickRomPlay(const PlaySettings& allRoms, const CellColors& allRomsColors,
                        bool useRomColors, const std::optional<RomChoices>& own,
                        const PlayOverrides& overrides, const std::optional<RomInfo>& known,
                        std::size_t romSize) {
    RomPlayPick pick;
    // A record that holds no choice counts as no record, so the title does not claim own settings
    // for it.
    pick.ownSettings = own && !own->empty();
    pick.settings = romPlaySettings(allRoms, pick.ownSettings ? own : std::nullopt, overrides);
    pick.play = resolveRomPlay(pick.settings, known, romSize);
    if (pick.ownSettings && own->colors) {
        pick.colors = *own->colors;
        // The database's colours are no longer what the rom is drawn in.
        pick.play.colors.reset();
    } else {
        pick.colors = shownCellColors(allRomsColors, useRomColors, pick.play);
    }
    return pick;
}

std::string pickedRomTitle(const RomPlayPick& pick, const std::optional<RomInfo>& known,
                           std::string_view fileName) {
    if (!pick.ownSettings) {
        return romPlayTitle(pick.settings, pick.play, known, fileName);
    }
    // A fixed profile always names what the rom plays as, which the own settings then join.
    PlaySettings named = pick.settings;
    named.profile = ProfileChoice{.profile = pick.play.profile};
    std::string title = romPlayTitle(named, pick.play, known, fileName);
    // With the profile fixed, romPlayTitle ends in a closing parenthesis, and the text goes in
    // just before it: "(CHIP-8, 7 per frame)" becomes "(CHIP-8, 7 per frame, own settings)".
    title.insert(title.size() - 1, ", own settings");
    return title;
}

ChoiceEntries romChoicesEntries(const RomChoices& choices) {
    ChoiceEntries entries;
    if (choices.timing) {
        entries.emplace_back(timingEntry, timingText(*choices.timing));
    }
    if (choices.instructionsPerFrame) {
        // Automatic is written out as a text, so that it reads back as a choice and not as a
        // missing entry.
        entries.emplace_back(instructionsEntry, *choices.instructionsPerFrame
                                                    ? std::to_string(**choices.instructionsPerFrame)
                                                    : std::string(automaticText));
    }
    if (choices.profile) {
        entries.emplace_back(profileEntry, choices.profile->automatic
                                               ? automaticText
                                               : profileInfo(choices.profile->profile).name);
    }
    if (choices.colors) {
        for (std::size_t cell = 0; cell < std::size(colorEntries); ++cell) {
            entries.emplace_back(colorEntries[cell], std::to_string((*choices.colors)[cell]));
        }
    }
    return entries;
}

std::optional<RomChoices>
romChoicesFromEntries(const std::function<std::optional<std::string>(const char* name)>& valueOf) {
    RomChoices choices;
    if (const auto text = valueOf(timingEntry)) {
        choices.timing = timingFromText(*text);
    }
    if (const auto text = valueOf(instructionsEntry)) {
        if (*text == automaticText) {
            // Assigning std::nullopt here would empty the outer optional and lose the choice; an
            // empty inner optional keeps it as Automatic.
            choices.instructionsPerFrame = std::optional<std::int32_t>();
        } else if (const auto count = instructionsPerFrameFromText(*text)) {
            choices.instructionsPerFrame = count;
        }
    }
    if (const auto text = valueOf(profileEntry)) {
        choices.profile = profileChoiceFromText(*text, automaticText);
    }
    CellColors colors{};
    bool allColors = true;
    // The loop ends at the first colour that is missing or unreadable. The 0 stored for it is only
    // a filler, since the array is used only when all the entries were read.
    for (std::size_t cell = 0; cell < std::size(colorEntries) && allColors; ++cell) {
        const auto text = valueOf(colorEntries[cell]);
        const auto color = text ? colorFromText(*text) : std::nullopt;
        allColors = color.has_value();
        colors[cell] = color.value_or(0);
    }
    if (allColors) {
        choices.colors = colors;
    }
    if (choices.empty()) {
        return std::nullopt;
    }
    return choices;
}
