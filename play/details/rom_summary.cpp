/*
 * Opens a file in a play session as Automatic would play it, gathers what the session and the
 * details tables tell of it, and turns that into lines of text. summarizeRom fills the summary or
 * stops at a refusal; romSummaryText then works from the summary and the key names alone, without
 * the session. Database texts, refusals and key names go through shownText piece by piece, and the
 * labels and line breaks are added around the results.
 */
#include "play/details/rom_summary.h"

#include "play/default_keys.h"

namespace {

// The database's kinds of origin in words.
std::string originText(const RomDetails& details) {
    std::string text = shownText(details.origin);
    if (details.originType.empty()) {
        return text;
    }
    // Only this kind is reworded, any other is shown as stored: "Octojam3" of kind "gamejam" reads
    // "Octojam3 (game jam)".
    const std::string_view type = details.originType == "gamejam" ? "game jam" : details.originType;
    return text + " (" + shownText(type) + ")";
}

// A text of several lines, each shown as one line would be.
std::string shownLines(std::string_view text) {
    std::string shown;
    while (!text.empty()) {
        // On the last line find gives npos, so substr takes the rest and all of it is removed,
        // which ends the loop. A text that already ends in a line break gains no empty line.
        const std::size_t end = text.find('\n');
        shown += shownText(text.substr(0, end)) + "\n";
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return shown;
}

std::string playText(const RomPlay& play) {
    std::string text = std::string(profileInfo(play.profile).displayName);
    if (play.chosenBySize) {
        text += " by its size";
    }
    if (play.timing == Timing::realTime) {
        return text + ", " + std::to_string(play.instructionsPerFrame) +
               " instructions per frame in real time";
    }
    return text + ", classic timing";
}

} // namespace

KeypadKeyNames defaultKeypadKeyNames() {
    KeypadKeyNames names;
    for (std::size_t key = 0; key < names.size(); ++key) {
        // Named by where they lie, as the web names keys: "KeyW" reads W, "Digit1" 1.
        std::string_view code = defaultKeypadKeys[key];
        // A code with neither prefix is kept whole.
        for (std::string_view prefix : {"Key", "Digit"}) {
            if (code.starts_with(prefix)) {
                code.remove_prefix(prefix.size());
            }
        }
        names[key] = code;
    }
    return names;
}

PlaySettings automaticSettings(const PlaySettings& user) {
    PlaySettings settings = user;
    settings.profile = {.automatic = true};
    settings.timing = automaticTiming;
    // With no count of the user's, the database's tick rate or the profile's own decides. The
    // fallback profile stays the user's.
    settings.instructionsPerFrame = std::nullopt;
    return settings;
}

RomSummary summarizeRom(PlaySession& session, const std::uint8_t* bytes, std::size_t size,
                        std::string_view name, const PlaySettings& user, std::uint32_t seed) {
    RomSummary summary;
    summary.refusal = session.open(bytes, size, name, automaticSettings(user), seed);
    if (!summary.refusal.empty()) {
        return summary;
    }
    // Read only after a successful open: after a refusal the session still describes the rom it
    // had before.
    summary.known = session.romInfo();
    summary.details = lookupRomDetails(session.romSha1());
    summary.play = session.play();
    return summary;
}

std::string romSummaryText(const RomSummary& summary, const KeypadKeyNames& keyNames) {
    if (!summary.refusal.empty()) {
        return "Not a rom.\n" + shownText(summary.refusal) + "\n";
    }
    std::string text;
    if (summary.known) {
        text += shownText(summary.known->title) + "\n";
    } else {
        text += "Not in the rom database.\n";
    }
    const auto line = [&text](std::string_view label, const std::string& value) {
        if (!value.empty()) {
            text += std::string(label) + ": " + value + "\n";
        }
    };
    if (summary.details) {
        line("Authors", shownText(summary.details->authors));
        line("Released", shownText(summary.details->release));
        line("Platforms", shownText(summary.details->platforms));
        line("Origin", originText(*summary.details));
    }
    if (summary.known) {
        std::string keys;
        for (const RomKey& key : summary.known->keys) {
            if (!keys.empty()) {
                keys += ", ";
            }
            keys += shownText(key.name);
            keys += ' ';
            // key.key indexes both the 16 digits and the 16 key names, so it must be below 16. A
            // key 5 named "up" reads "up 5 (W)" with the default names.
            keys += "0123456789ABCDEF"[key.key];
            if (const std::string& name = keyNames[key.key]; !name.empty()) {
                keys += " (";
                keys += shownText(name);
                keys += ')';
            }
        }
        line("Keys", keys);
    }
    line("Plays as", playText(summary.play));
    if (summary.details) {
        for (std::string_view part : {summary.details->description, summary.details->versionNote}) {
            if (!part.empty()) {
                // The leading line break sets each part off with a blank line.
                text += "\n" + shownLines(part);
            }
        }
    }
    return text;
}
