#include "shell/rom_play.h"

#include "core/rom.h"
#include "platform/rom_file/rom_file.h"
#include "platform/window/window.h"
#include "shell/program.h"

#include <algorithm>
#include <filesystem>
#include <memory>

std::int32_t instructionsPerFrame = profileInfo(defaultProfile).defaultTickrate;

namespace {

constexpr const char* programTitle = "Tavik";

RomLookup romLookup = lookupRom;
// The database's record of the loaded rom, kept so that a change of the settings plays it on
// as it was looked up.
std::optional<RomInfo> loadedRom;
std::string loadedPath;
// The loaded rom's colours while the profile setting is Automatic.
std::optional<RomColors> automaticRomColors;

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

bool replaceRomForPlay(const char* path, std::uint32_t seed) {
    Machine& machine = program.machine;
    const PlaySettings play = effectivePlaySettings();
    if (!play.profile.automatic) {
        return replaceRomFile(machine, path, seed);
    }
    const auto image = std::make_unique<RomImage>();
    if (!readRom(path, *image, *machine.host, Machine::memoryCapacity)) {
        return false;
    }
    const Profile before = machine.profile;
    const SpriteEdges edges = machine.quirks.spriteEdges;
    machine.setProfile(resolveRomPlay(play, romLookup(image->bytes, image->size)).profile);
    const RomVerdict verdict = machine.replaceRom(*image, seed);
    if (!verdict.accepted()) {
        machine.setProfile(before, edges);
        machine.host->showErrorBox(verdict.refusal);
    }
    return verdict.accepted();
}

void playAcceptedRom(const char* path) {
    loadedRom = romLookup(program.machine.memory + Machine::romStart,
                          program.machine.romEnd - Machine::romStart);
    loadedPath = path;
    applyPlaySettings();
}

void applyPlaySettings() {
    const PlaySettings play = effectivePlaySettings();
    applyToMachine(resolveRomPlay(play, loadedRom));
    // The title names the rom where the database chooses for it, so that the user sees which
    // program it took the rom for; a profile of the user's own keeps the program's own title.
    const bool named = play.profile.automatic && !loadedPath.empty();
    automaticRomColors = play.profile.automatic && loadedRom ? loadedRom->colors : std::nullopt;
    setWindowTitle(named ? romWindowTitle(loadedRom, loadedPath).c_str() : programTitle);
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

void forgetPlayedRom() {
    loadedRom.reset();
    loadedPath.clear();
    automaticRomColors.reset();
    setWindowTitle(programTitle);
}

void setRomLookup(RomLookup lookup) {
    romLookup = lookup;
}
