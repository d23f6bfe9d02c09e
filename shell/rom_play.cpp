#include "shell/rom_play.h"

#include "input/keypad_names.h"
#include "platform/window/window.h"
#include "shell/kept_flags.h"
#include "shell/program.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <vector>

std::int32_t instructionsPerFrame = profileInfo(defaultProfile).defaultTickrate;

namespace {

constexpr const char* programTitle = "Tavik";

RomLookup romLookup = lookupRom;
// The database's record of the loaded rom, kept so that a change of the settings plays it on
// as it was looked up.
std::optional<RomInfo> loadedRom;
std::string loadedPath;

void applyToMachine(const RomPlay& play) {
    program.machine.setProfile(play.profile);
    program.machine.useFonts(play.fonts);
    program.machine.timing = play.timing;
    instructionsPerFrame = play.instructionsPerFrame;
}

} // namespace

RomPlay resolveRomPlay(const PlaySettings& play, const std::optional<RomInfo>& known) {
    const bool listed = known && known->profile;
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
    const bool romsOwnFonts = play.profile.automatic && listed && known->fonts;
    return {profile, play.timing, count, romsOwnFonts ? *known->fonts : profileInfo(profile).fonts};
}

std::string romWindowTitle(const std::optional<RomInfo>& known, const std::string& path) {
    const std::string name =
        known ? std::string(known->title) : std::filesystem::path(path).filename().string();
    return std::string(programTitle) + " - " + name;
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

std::string romKeysText(std::string_view keys, std::string (*nameOf)(int key)) {
    struct Control {
        std::string_view name;
        int key;
    };
    std::vector<Control> controls;
    while (!keys.empty()) {
        const std::size_t end = std::min(keys.find(','), keys.size());
        const std::string_view pair = keys.substr(0, end);
        const std::size_t equals = pair.find('=');
        if (equals != std::string_view::npos) {
            controls.push_back(
                {pair.substr(0, equals), std::atoi(std::string(pair.substr(equals + 1)).c_str())});
        }
        keys.remove_prefix(std::min(end + 1, keys.size()));
    }
    std::stable_sort(controls.begin(), controls.end(), [](const Control& a, const Control& b) {
        return controlRank(a.name) < controlRank(b.name);
    });
    std::string text;
    for (const Control& control : controls) {
        const std::string key = nameOf(control.key);
        if (!key.empty()) {
            text += (text.empty() ? "Keys: " : ", ") + controlWords(control.name) + " " + key;
        }
    }
    return text;
}

void playAcceptedRom(const char* path) {
    loadedRom = romLookup(program.machine.memory + Machine::romStart,
                          program.machine.romEnd - Machine::romStart);
    loadedPath = path;
    applyPlaySettings();
    takeUpKeptFlags(program.machine.memory + Machine::romStart,
                    program.machine.romEnd - Machine::romStart);
}

void applyPlaySettings() {
    const PlaySettings play = effectivePlaySettings();
    applyToMachine(resolveRomPlay(play, loadedRom));
    // The title names the rom where the database chooses for it, so that the user sees which
    // program it took the rom for; a profile of the user's own keeps the program's own title.
    const bool named = play.profile.automatic && !loadedPath.empty();
    std::string title = named ? romWindowTitle(loadedRom, loadedPath) : programTitle;
    // Under Automatic the title also tells which keys play the rom, in the user's key map.
    const std::string keys =
        named && loadedRom ? romKeysText(loadedRom->keys, keypadKeyName) : std::string();
    if (!keys.empty()) {
        title += " - " + keys;
    }
    setWindowTitle(title.c_str());
}

void forgetPlayedRom() {
    forgetKeptFlags();
    loadedRom.reset();
    loadedPath.clear();
    setWindowTitle(programTitle);
}

void setRomLookup(RomLookup lookup) {
    romLookup = lookup;
}
