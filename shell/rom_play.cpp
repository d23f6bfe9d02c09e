#include "shell/rom_play.h"

#include "core/program.h"
#include "platform/window/window.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

std::int32_t instructionsPerFrame = profileInfo(defaultProfile).defaultTickrate;

namespace {

constexpr const char* programTitle = "Tavik";

RomLookup romLookup = lookupRom;
// The database's record of the loaded rom, kept so that a change of the settings plays it on
// as it was looked up.
std::optional<RomInfo> loadedRom;
std::string loadedPath;

void applyToMachine(const RomPlay& play) {
    machine.setProfile(play.profile);
    machine.timing = play.timing;
    instructionsPerFrame = play.instructionsPerFrame;
}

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
    return {profile, timing, count};
}

std::string romWindowTitle(const std::optional<RomInfo>& known, const std::string& path) {
    const std::string name =
        known ? std::string(known->title) : std::filesystem::path(path).filename().string();
    return std::string(programTitle) + " - " + name;
}

void playAcceptedRom(const char* path) {
    loadedRom = romLookup(machine.memory + Machine::romStart, machine.romEnd - Machine::romStart);
    loadedPath = path;
    applyPlaySettings();
}

void applyPlaySettings() {
    const PlaySettings chosen = effectivePlaySettings();
    const RomPlay play = resolveRomPlay(chosen, loadedRom);
    applyToMachine(play);
    setWindowTitle(playedRomTitle(chosen, play).c_str());
}

void forgetPlayedRom() {
    loadedRom.reset();
    loadedPath.clear();
    setWindowTitle(programTitle);
}

const std::string& playedRomPath() {
    return loadedPath;
}

void setRomLookup(RomLookup lookup) {
    romLookup = lookup;
}
