#include "shell/rom_play.h"

#include "platform/window/window.h"
#include "shell/program.h"

#include <algorithm>
#include <filesystem>

std::int32_t instructionsPerFrame = profileInfo(defaultProfile).defaultTickrate;

namespace {

constexpr const char* programTitle = "Tavik";

RomLookup romLookup = lookupRom;
// The database's record of the loaded rom, kept so that a change of the settings plays it on
// as it was looked up.
std::optional<RomInfo> loadedRom;
std::string loadedPath;
Sha1Digest loadedSha1{};

void applyToMachine(const RomPlay& play) {
    program.machine.setProfile(play.profile);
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
    return {profile, play.timing, count};
}

std::string romWindowTitle(const std::optional<RomInfo>& known, const std::string& path) {
    const std::string name =
        known ? std::string(known->title) : std::filesystem::path(path).filename().string();
    return std::string(programTitle) + " - " + name;
}

void playAcceptedRom(const char* path) {
    const std::uint8_t* rom = program.machine.memory + Machine::romStart;
    const std::size_t size = program.machine.romEnd - Machine::romStart;
    loadedRom = romLookup(rom, size);
    loadedSha1 = romSha1(rom, size);
    loadedPath = path;
    applyPlaySettings();
}

void applyPlaySettings() {
    const PlaySettings play = effectivePlaySettings();
    applyToMachine(resolveRomPlay(play, loadedRom));
    // The title names the rom where the database chooses for it, so that the user sees which
    // program it took the rom for; a profile of the user's own keeps the program's own title.
    const bool named = play.profile.automatic && !loadedPath.empty();
    setWindowTitle(named ? romWindowTitle(loadedRom, loadedPath).c_str() : programTitle);
}

const Sha1Digest& loadedRomSha1() {
    return loadedSha1;
}

void forgetPlayedRom() {
    loadedRom.reset();
    loadedPath.clear();
    setWindowTitle(programTitle);
}

void setRomLookup(RomLookup lookup) {
    romLookup = lookup;
}
