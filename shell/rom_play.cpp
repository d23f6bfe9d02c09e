#include "shell/rom_play.h"

#include "core/rom.h"
#include "input/key_state.h"
#include "platform/rom_file/rom_file.h"
#include "platform/window/window.h"
#include "presentation/display_frame.h"
#include "shell/debugger_screen.h"
#include "shell/kept_flags.h"
#include "shell/program.h"
#include "shell/rewind.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

std::int32_t instructionsPerFrame = profileInfo(defaultProfile).defaultTickrate;

namespace {

constexpr const char* programTitle = "Tavik";

RomLookup romLookup = lookupRom;
// The database's record of the loaded rom, kept so that a change of the settings plays it on
// as it was looked up.
std::optional<RomInfo> loadedRom;
std::string loadedPath;
Sha1Digest loadedSha1{};
// How the loaded rom runs, as the settings last gave it.
std::optional<RomPlay> appliedPlay;
// The loaded rom's colours while the profile setting is Automatic.
std::optional<RomColors> automaticRomColors;

// The picture turned as `quarterTurns` says, its geometry fitted at once.
void turnDisplay(int quarterTurns) {
    if (displayQuarterTurns != quarterTurns) {
        displayQuarterTurns = quarterTurns;
        if (program.machine.host != nullptr) {
            program.machine.host->updateDisplayGeometry(program.machine);
        }
    }
}

void applyToMachine(const RomPlay& play) {
    program.machine.setProfile(play.profile, play.quirks);
    program.machine.useFonts(play.fonts);
    program.machine.timing = play.timing;
    instructionsPerFrame = play.instructionsPerFrame;
}

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0 when it does not
// start with one (a stray continuation byte, an overlong form, a surrogate, a code point past
// U+10FFFF or a sequence cut short).
std::size_t utf8SequenceLength(std::string_view text) {
    const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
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
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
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

} // namespace

std::string shownText(std::string_view name) {
    constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string shown;
    while (!name.empty()) {
        const std::size_t length = utf8SequenceLength(name);
        if (length == 0) {
            shown += replacement;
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

namespace {

// A profile's name without its parenthesised detail, short enough for a title: "CHIP-8".
std::string_view shortProfileName(Profile profile) {
    const std::string_view name = profileInfo(profile).displayName;
    return name.substr(0, name.find(" ("));
}

// The title names the rom where the database chooses for it, so that the user sees which
// program it took the rom for and, where it chose how the rom runs, how; a profile and a timing
// of the user's own keep the program's own title.
std::string playedRomTitle(const PlaySettings& chosen, const RomPlay& play) {
    if (loadedPath.empty()) {
        return programTitle;
    }
    const bool listed = loadedRom && loadedRom->profile;
    if (listed && (chosen.profile.automatic || chosen.timing.automatic)) {
        const std::string pace = play.timing == Timing::realTime
                                     ? std::to_string(play.instructionsPerFrame) + " per frame"
                                     : std::string("classic");
        return romWindowTitle(loadedRom, loadedPath) + " (" +
               std::string(shortProfileName(play.profile)) + ", " + pace + ")";
    }
    return chosen.profile.automatic ? romWindowTitle(loadedRom, loadedPath) : programTitle;
}

} // namespace

RomPlay resolveRomPlay(const PlaySettings& play, const std::optional<RomInfo>& known) {
    const bool listed = known && known->profile;
    Timing timing = play.timing.timing;
    if (play.timing.automatic) {
        timing = listed ? Timing::realTime : Timing::classic;
    }
    Profile profile = play.profile.profile;
    if (play.profile.automatic) {
        profile = listed ? *known->profile : play.fallbackProfile;
    }
    std::int32_t count = profileInfo(profile).defaultTickrate;
    if (listed && known->tickrate) {
        count = *known->tickrate;
    }
    count =
        std::clamp(play.instructionsPerFrame.value_or(count), std::int32_t{minInstructionsPerFrame},
                   std::int32_t{maxInstructionsPerFrame});
    // The fallback profile may be of a platform whose quirks a rom changes.
    const RomRunSettings own =
        romRunSettings(play.profile.automatic && known ? &*known : nullptr, profile);
    return RomPlay{profile, timing, count, own.fonts, own.quirks, own.romAddress, own.quarterTurns};
}

std::string romWindowTitle(const std::optional<RomInfo>& known, const std::string& path) {
    const std::string name =
        known ? std::string(known->title) : std::filesystem::path(path).filename().string();
    return std::string(programTitle) + " - " + shownText(name);
}

namespace {

// Where a control of the database stands in the text: the directions and buttons in the order
// a player reads them, then anything else.
int controlRank(std::string_view name) {
    constexpr std::string_view order[] = {
        "up",        "down",        "left",        "right",        "a",        "b",
        "player2Up", "player2Down", "player2Left", "player2Right", "player2A", "player2B"};
    for (std::size_t rank = 0; rank < std::size(order); ++rank) {
        if (order[rank] == name) {
            return static_cast<int>(rank);
        }
    }
    return static_cast<int>(std::size(order));
}

// "player2Up" as "player 2 up".
std::string controlWords(std::string_view name) {
    std::string words;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if ((std::isdigit(byte) || std::isupper(byte)) && !words.empty() && words.back() != ' ') {
            words += ' ';
        }
        words += static_cast<char>(std::tolower(byte));
        if (std::isdigit(byte)) {
            words += ' ';
        }
    }
    while (!words.empty() && words.back() == ' ') {
        words.pop_back();
    }
    return words;
}

} // namespace

std::string romKeysText(std::span<const RomKey> keys, std::string (*nameOf)(int key)) {
    std::vector<RomKey> controls(keys.begin(), keys.end());
    std::sort(controls.begin(), controls.end(), [](const RomKey& a, const RomKey& b) {
        const int rankA = controlRank(a.name);
        const int rankB = controlRank(b.name);
        return rankA != rankB ? rankA < rankB : a.name < b.name;
    });
    std::string text;
    for (const RomKey& control : controls) {
        const std::string key = nameOf(control.key);
        if (!key.empty()) {
            text += (text.empty() ? "Keys: " : ", ") + controlWords(control.name) + " " + key;
        }
    }
    return text;
}

bool replaceRomForPlay(const char* path, std::uint32_t seed) {
    Machine& machine = program.machine;
    const PlaySettings play = effectivePlaySettings();
    const std::uint32_t address = machine.romAddress;
    if (!play.profile.automatic) {
        machine.romAddress = Machine::romStart;
        if (!replaceRomFile(machine, path, seed)) {
            machine.romAddress = address;
            return false;
        }
        return true;
    }
    const auto image = std::make_unique<RomImage>();
    if (!readRom(path, *image, *machine.host, Machine::memoryCapacity)) {
        return false;
    }
    const Profile before = machine.profile;
    const Quirks quirks = machine.quirks;
    const RomPlay resolved = resolveRomPlay(play, romLookup(image->bytes, image->size));
    machine.setProfile(resolved.profile, resolved.quirks);
    machine.romAddress = resolved.romAddress;
    const RomVerdict verdict = machine.replaceRom(*image, seed);
    if (!verdict.accepted()) {
        machine.setProfile(before, quirks);
        machine.romAddress = address;
        machine.host->showErrorBox(verdict.refusal);
    }
    return verdict.accepted();
}

void playAcceptedRom(const char* path) {
    const std::uint8_t* rom = program.machine.memory + program.machine.romAddress;
    const std::size_t size = program.machine.romEnd - program.machine.romAddress;
    loadedRom = romLookup(rom, size);
    loadedSha1 = sha1Of(rom, size);
    loadedPath = path;
    forgetDebuggerRun();
    appliedPlay.reset(); // another rom's states are never this one's
    applyPlaySettings();
    takeUpKeptFlags(loadedSha1);
}

void applyPlaySettings() {
    const PlaySettings chosen = effectivePlaySettings();
    const RomPlay play = resolveRomPlay(chosen, loadedRom);
    // The states kept for rewinding and stepping back were played as the rom ran before: a
    // change of how it runs leaves them behind, Options left unchanged keeps them.
    if (!appliedPlay || !(*appliedPlay == play)) {
        forgetPlayedStates();
        appliedPlay = play;
    }
    applyToMachine(play);
    std::string title = playedRomTitle(chosen, play);
    // Where the title names the rom, it also tells which keys play it, in the user's key map.
    const std::string keys = title != programTitle && loadedRom
                                 ? romKeysText(loadedRom->keys, keypadKeyName)
                                 : std::string();
    if (!keys.empty()) {
        title += " - " + keys;
    }
    setWindowTitle(title.c_str());
    automaticRomColors = chosen.profile.automatic && loadedRom ? loadedRom->colors : std::nullopt;
    turnDisplay(play.quarterTurns);
}

void restoreRomQuirks() {
    const RomPlay play = resolveRomPlay(effectivePlaySettings(), loadedRom);
    if (program.machine.profile == play.profile) {
        program.machine.quirks = play.quirks;
    }
}

Palette shownPalette() {
    Palette palette = program.settings.palette();
    if (program.settings.useRomColors && automaticRomColors) {
        for (std::size_t index = 0; index < automaticRomColors->count; ++index) {
            palette[index] = automaticRomColors->pixels[index];
        }
    }
    return palette;
}

const Sha1Digest& loadedRomSha1() {
    return loadedSha1;
}

void closeRom() {
    forgetKeptFlags();
    program.machine.resetMachine(Machine::clockSeed());
    program.romLoaded = false;
    loadedRom.reset();
    loadedPath.clear();
    automaticRomColors.reset();
    turnDisplay(0);
    setWindowTitle(programTitle);
}

const std::optional<RomInfo>& playedRomInfo() {
    return loadedRom;
}

const std::string& playedRomPath() {
    return loadedPath;
}

void setRomLookup(RomLookup lookup) {
    romLookup = lookup;
}
