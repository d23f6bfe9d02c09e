/*
 * Decides how a rom plays, loads it into a machine that way, and prepares the title and colours to
 * show. resolveRomPlay turns the settings, the database's record and the rom's size into a
 * RomPlay, which the title, the colours and loadRomForPlay then take as settled. The profile is
 * resolved first, because the timing, the pace and the quirks build on it. Loading either succeeds
 * or puts back the machine's profile, quirks, start address and fonts.
 */
#include "play/rom_play.h"

#include "core/machine.h"
#include "core/rom.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0 when it does not
// start with one (a stray continuation byte, an overlong form, a surrogate, a code point past
// U+10FFFF or a sequence cut short).
std::size_t utf8SequenceLength(std::string_view text) {
    const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    // The text must not be empty, as its first byte is read unchecked; shownText calls this only
    // while some text is left.
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80; // the range of the second byte
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0, a second byte below A0 would be an overlong form; after ED, one above 9F would
        // be a surrogate.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After F0, a second byte below 90 would be an overlong form; after F4, one above 8F would
        // pass U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size is tested first, so that a sequence cut short is refused before its missing bytes
    // are read.
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t at = 2; at < length; ++at) {
        if (byte(at) < 0x80 || byte(at) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// A control character of Unicode: C0, DEL or C1 (U+0080-U+009F, encoded C2 80 to C2 9F).
bool isControl(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) {
        return lead < 0x20 || lead == 0x7F;
    }
    return character.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

// A profile's name without its parenthesised detail, short enough for a title: "CHIP-8".
std::string_view shortProfileName(Profile profile) {
    const std::string_view name = profileInfo(profile).displayName;
    // Without a " (" in the name, find gives npos and substr returns the whole name.
    return name.substr(0, name.find(" ("));
}

} // namespace

std::string shownText(std::string_view name) {
    constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string shown;
    while (!name.empty()) {
        const std::size_t length = utf8SequenceLength(name);
        if (length == 0) {
            shown += replacement;
            // Only one byte is dropped, so reading picks up again at the next possible start: E2
            // 82 41 becomes two replacement characters and then "A".
            name.remove_prefix(1);
            continue;
        }
        const std::string_view character = name.substr(0, length);
        if (isControl(character)) {
            shown += ' ';
        } else {
            shown += character;
        }
        name.remove_prefix(length);
    }
    return shown;
}

RomPlay resolveRomPlay(const PlaySettings& settings, const std::optional<RomInfo>& known,
                       std::size_t romSize) {
    // A record whose platforms have no profile here counts as not listed for the profile, the
    // timing and the pace, though its colours and quirk changes are still used under an automatic
    // profile.
    const bool listed = known && known->profile;
    RomPlay play;
    play.profile = settings.profile.profile;
    if (settings.profile.automatic) {
        // Size decides only for an unlisted rom too large for the fallback profile that still fits
        // XO-CHIP. One too large even for that stays with the fallback.
        play.chosenBySize = !listed && romSize > largestRomOf(settings.fallbackProfile) &&
                            romSize <= largestRomOf(Profile::xoChip);
        play.profile = listed              ? *known->profile
                       : play.chosenBySize ? Profile::xoChip
                                           : settings.fallbackProfile;
    }
    play.timing = settings.timing.timing;
    if (settings.timing.automatic) {
        // A listed rom runs in real time here even when the user fixed the profile, since being
        // listed does not depend on that choice.
        play.timing = listed || play.chosenBySize ? Timing::realTime : Timing::classic;
    }
    // The count comes from the user's number, else the listed rom's rate, else the profile's
    // default, and whichever it is goes through the clamp.
    std::int64_t count = profileInfo(play.profile).defaultTickrate;
    if (listed && known->tickrate) {
        count = *known->tickrate;
    }
    play.instructionsPerFrame =
        clampInstructionsPerFrame(settings.instructionsPerFrame.value_or(count));
    // The fallback profile may be of a platform whose quirks a rom changes.
    const RomRunSettings own =
        romRunSettings(settings.profile.automatic && known ? &*known : nullptr, play.profile);
    // Under a profile the user fixed, romRunSettings was given no rom, so these four are the
    // profile's own.
    play.fonts = own.fonts;
    play.quirks = own.quirks;
    play.romAddress = own.romAddress;
    play.quarterTurns = own.quarterTurns;
    if (settings.profile.automatic && known) {
        play.colors = known->colors;
    }
    return play;
}

std::string romPlayTitle(const PlaySettings& settings, const RomPlay& play,
                         const std::optional<RomInfo>& known, std::string_view fileName) {
    // Without a slash, find_last_of gives npos, and adding 1 wraps it to 0, which keeps the whole
    // name.
    const std::string_view file = fileName.substr(fileName.find_last_of('/') + 1);
    std::string title = std::string(programTitle) + " - " + shownText(known ? known->title : file);
    const bool listed = known && known->profile;
    // A fixed profile never returns here, which pickedRomTitle relies on to find the closing
    // parenthesis.
    if (settings.profile.automatic && !listed && !play.chosenBySize) {
        return title;
    }
    const std::string pace = play.timing == Timing::realTime
                                 ? std::to_string(play.instructionsPerFrame) + " per frame"
                                 : std::string("classic");
    return title + " (" + std::string(shortProfileName(play.profile)) +
           (play.chosenBySize ? " by its size" : "") + ", " + pace + ")";
}

CellColors shownCellColors(const CellColors& user, bool useRomColors, const RomPlay& play) {
    CellColors colors = user;
    if (useRomColors && play.colors) {
        // Only the first `count` cells are replaced: with a count of 2, cells 2 and 3 keep the
        // user's colours.
        std::copy_n(play.colors->pixels.begin(), play.colors->count, colors.begin());
    }
    return colors;
}

const char* loadRomForPlay(Machine& machine, const std::uint8_t* bytes, std::size_t size,
                           const RomPlay& play, std::uint32_t seed) {
    if (size == 0) {
        return emptyRomText;
    }
    const std::uint32_t memory = profileInfo(play.profile).memorySize;
    // The address is compared with the memory before the subtraction, which is unsigned and would
    // wrap. With 4096 bytes of memory and a start at 512, a rom of 3584 bytes still fits and one
    // of 3585 is refused.
    if (size > MachineState::maxRomSize || play.romAddress >= memory ||
        size > memory - play.romAddress) {
        return romTooLarge(size > MachineState::maxRomSize ? MachineState::memoryCapacity : memory)
            .refusal;
    }
    if (const RomVerdict marked = markedNotARom(bytes, size); !marked.accepted()) {
        return marked.refusal;
    }
    // On the heap: a rom image has room for XO-CHIP's 64 KiB.
    const auto image = std::make_unique<RomImage>();
    std::memcpy(image->bytes, bytes, size);
    image->size = static_cast<std::uint32_t>(size);
    // The refusals above leave the machine untouched, but replaceRom is called on a machine
    // already set up for the new rom. These copies let a refusal there put the former setup back.
    const Profile profile = machine.profile;
    const Quirks quirks = machine.quirks;
    const std::uint32_t address = machine.romAddress;
    const FontSet fonts = machine.fonts;
    machine.setProfile(play.profile, play.quirks);
    machine.romAddress = play.romAddress;
    machine.fonts = play.fonts;
    const RomVerdict verdict = machine.replaceRom(*image, seed);
    if (!verdict.accepted()) {
        machine.setProfile(profile, quirks);
        machine.romAddress = address;
        machine.fonts = fonts;
    }
    return verdict.refusal;
}
