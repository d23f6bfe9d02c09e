// The C interface that the page calls: one machine on the same core as the desktop's, run one
// frame at a time. Every pointer returned points into the module's memory and stays valid until
// the next call on the same machine.

#include "core/emulation_pass.h"
#include "core/frame.h"
#include "core/machine.h"
#include "core/rom.h"
#include "platform/rom_database/rom_database.h"
#include "presentation/cell_grid.h"
#include "web/web_host.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#define TAVIK_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

struct WebMachine {
    WebHost host;
    Machine machine{host};
    // The rom as the page gives it, one byte past the largest so that a larger file is told
    // apart; a restart loads it again from here.
    std::uint8_t romBytes[Machine::maxRomSize + 1] = {};
    RomImage rom;
    int instructionsPerFrame = profileInfo(defaultProfile).defaultTickrate;
    int audioSamples = 0;
    std::vector<std::uint8_t> state;
    std::string stateError;
    std::optional<RomInfo> info;
    // How far the picture is turned clockwise, in quarter turns.
    int quarterTurns = 0;
    std::uint8_t turnedCells[Machine::displayCells] = {};
};

bool knownProfile(int profile) {
    return profile >= 0 && profile < static_cast<int>(std::size(profiles));
}

// What refuses `size` bytes of rom before they reach `machine`: nothing, or no bytes at all,
// or more than any machine holds.
const char* refusalOfSize(const Machine& machine, std::uint32_t size) {
    if (size == 0) {
        return emptyRomText;
    }
    if (size > Machine::maxRomSize) {
        return romTooLarge(machine.memoryLimit).refusal;
    }
    return nullptr;
}

} // namespace

TAVIK_EXPORT(tavik_create) WebMachine* tavikCreate() {
    return new WebMachine;
}

TAVIK_EXPORT(tavik_rom_buffer) std::uint8_t* tavikRomBuffer(WebMachine* web) {
    return web->romBytes;
}

TAVIK_EXPORT(tavik_rom_buffer_size) std::uint32_t tavikRomBufferSize() {
    return Machine::maxRomSize + 1;
}

// Runs the machine as profile `profile` (Profile's value) from the next load on; with
// `automatic`, as the database has the looked-up rom run as that profile (its quirks, fonts,
// start address and turned picture).
TAVIK_EXPORT(tavik_set_profile) int tavikSetProfile(WebMachine* web, int profile, int automatic) {
    if (!knownProfile(profile)) {
        return 0;
    }
    const Profile chosen = static_cast<Profile>(profile);
    const RomRunSettings own =
        romRunSettings(automatic != 0 && web->info ? &*web->info : nullptr, chosen);
    web->machine.setProfile(chosen, own.quirks);
    web->machine.useFonts(own.fonts);
    web->machine.romAddress = own.romAddress;
    web->quarterTurns = own.quarterTurns;
    return 1;
}

// After a state was loaded, with `automatic`: the quirks that the database gives the looked-up
// rom for the state's profile (a state keeps its profile, not the rom's quirks), and its turn.
TAVIK_EXPORT(tavik_restore_rom_settings)
void tavikRestoreRomSettings(WebMachine* web, int automatic) {
    const RomRunSettings own =
        romRunSettings(automatic != 0 && web->info ? &*web->info : nullptr, web->machine.profile);
    web->machine.quirks = own.quirks;
    web->quarterTurns = own.quarterTurns;
}

TAVIK_EXPORT(tavik_set_real_time) void tavikSetRealTime(WebMachine* web, int realTime) {
    web->machine.timing = realTime != 0 ? Timing::realTime : Timing::classic;
}

// Instructions per frame, clamped to what the desktop lets a user set; 0 takes the profile's.
TAVIK_EXPORT(tavik_set_instructions_per_frame)
void tavikSetInstructionsPerFrame(WebMachine* web, int count) {
    web->instructionsPerFrame =
        count == 0 ? profileInfo(web->machine.profile).defaultTickrate
                   : std::clamp(count, minInstructionsPerFrame, maxInstructionsPerFrame);
}

// Loads the `size` bytes in the rom buffer, the generator seeded with `seed`. Returns the
// refusal's text, or null when the rom runs; a refused rom leaves the machine as it was.
TAVIK_EXPORT(tavik_load_rom)
const char* tavikLoadRom(WebMachine* web, std::uint32_t size, std::uint32_t seed) {
    if (const char* refusal = refusalOfSize(web->machine, size)) {
        return refusal;
    }
    web->rom.size = size;
    std::memcpy(web->rom.bytes, web->romBytes, size);
    web->host.message.clear();
    return web->machine.replaceRom(web->rom, seed).refusal;
}

// The refusal that loading the `size` bytes in the rom buffer as profile `profile` would meet
// (with `automatic`, as the database has the rom run), or null when it would run. It is asked
// of a machine of its own, so that the game running goes on untouched by a file refused.
TAVIK_EXPORT(tavik_rom_refusal)
const char* tavikRomRefusal(WebMachine* web, std::uint32_t size, int profile, int automatic) {
    static WebHost trialHost;
    static Machine trial{trialHost};
    static RomImage image;
    const Profile chosen = knownProfile(profile) ? static_cast<Profile>(profile) : defaultProfile;
    const std::optional<RomInfo> info =
        lookupRom(web->romBytes, std::min<std::uint32_t>(size, Machine::maxRomSize + 1));
    const RomRunSettings own = romRunSettings(automatic != 0 && info ? &*info : nullptr, chosen);
    trial.setProfile(chosen, own.quirks);
    trial.romAddress = own.romAddress;
    if (const char* refusal = refusalOfSize(trial, size)) {
        return refusal;
    }
    image.size = size;
    std::memcpy(image.bytes, web->romBytes, size);
    return trial.replaceRom(image, 0).refusal;
}

// Looks up the rom in the buffer in the bundled database; 1 when it lists it.
TAVIK_EXPORT(tavik_lookup) int tavikLookup(WebMachine* web, std::uint32_t size) {
    web->info = lookupRom(web->romBytes, std::min<std::uint32_t>(size, Machine::maxRomSize + 1));
    return web->info ? 1 : 0;
}

TAVIK_EXPORT(tavik_info_title) const char* tavikInfoTitle(WebMachine* web) {
    return web->info ? web->info->title.data() : "";
}

TAVIK_EXPORT(tavik_info_title_length) std::uint32_t tavikInfoTitleLength(WebMachine* web) {
    return web->info ? static_cast<std::uint32_t>(web->info->title.size()) : 0;
}

// The profile the database picks, or -1 when it names none Tavik runs.
TAVIK_EXPORT(tavik_info_profile) int tavikInfoProfile(WebMachine* web) {
    return web->info && web->info->profile ? static_cast<int>(*web->info->profile) : -1;
}

// The database's instructions per frame, or -1 when it knows none.
TAVIK_EXPORT(tavik_info_tickrate) int tavikInfoTickrate(WebMachine* web) {
    return web->info && web->info->tickrate ? *web->info->tickrate : -1;
}

// The keypad for the frames to come: key k held when bit k is set.
TAVIK_EXPORT(tavik_set_keypad) void tavikSetKeypad(WebMachine* web, std::uint32_t mask) {
    web->host.keypad = static_cast<std::uint16_t>(mask);
}

// Runs one frame of 1/60 s and renders its sound at `sampleRate`. Real time runs the frame of
// the core; classic timing runs as many emulation passes, the timers ticking by the register
// delay. Returns the instructions run.
TAVIK_EXPORT(tavik_run_frame) int tavikRunFrame(WebMachine* web, int sampleRate) {
    Machine& machine = web->machine;
    web->host.beeps = 0;
    web->host.sampleRate = sampleRate;
    web->host.patternSamples = -1;
    int executed = 0;
    if (machine.timing == Timing::realTime) {
        executed = runFrame(machine, web->instructionsPerFrame);
    } else {
        executed = static_cast<int>(
            runEmulationPasses(machine, static_cast<std::uint32_t>(web->instructionsPerFrame)));
    }
    // XO-CHIP's real-time frame rendered its pattern already; every other frame sounds the tone.
    web->audioSamples =
        web->host.patternSamples >= 0
            ? web->host.patternSamples
            : web->host.audio.render(sampleRate,
                                     machine.timing == Timing::realTime && web->host.toneOn,
                                     web->host.beeps);
    return executed;
}

TAVIK_EXPORT(tavik_halted) int tavikHalted(WebMachine* web) {
    return web->machine.halted ? 1 : 0;
}

// The text of the halting message, empty while none was raised.
TAVIK_EXPORT(tavik_message) const char* tavikMessage(WebMachine* web) {
    return web->host.message.c_str();
}

// The grid the cells lie on: the legacy SUPER-CHIP profiles hold their low mode on the large
// grid, as the calculator drew it; a quarter turn puts it on its side.
TAVIK_EXPORT(tavik_width) int tavikWidth(WebMachine* web) {
    const Machine& m = web->machine;
    return static_cast<int>((web->quarterTurns & 1) != 0 ? m.gridRows() : m.gridColumns());
}

TAVIK_EXPORT(tavik_height) int tavikHeight(WebMachine* web) {
    const Machine& m = web->machine;
    return static_cast<int>((web->quarterTurns & 1) != 0 ? m.gridColumns() : m.gridRows());
}

// The cells of the view, row by row, each its colour index: bit 0 lit in plane 1, bit 1 in
// plane 2, so 0 .. 3 (machines of one plane give 0 and 1 only); turned as the rom asks.
TAVIK_EXPORT(tavik_cells) const std::uint8_t* tavikCells(WebMachine* web) {
    const Machine& m = web->machine;
    return turnGrid({m.display, m.gridColumns(), m.gridRows()}, web->quarterTurns, web->turnedCells)
        .cells;
}

// The last frame's sound: tavik_audio_length mono samples from -1 to 1.
TAVIK_EXPORT(tavik_audio) const float* tavikAudio(WebMachine* web) {
    return web->host.audio.data();
}

TAVIK_EXPORT(tavik_audio_length) int tavikAudioLength(WebMachine* web) {
    return web->audioSamples;
}

TAVIK_EXPORT(tavik_sound_timer) int tavikSoundTimer(WebMachine* web) {
    return web->machine.soundTimer;
}

// Writes the machine's state into the state buffer; returns its size.
TAVIK_EXPORT(tavik_save_state) std::uint32_t tavikSaveState(WebMachine* web) {
    web->state = serialize(web->machine.state());
    return static_cast<std::uint32_t>(web->state.size());
}

// The state buffer, made `size` bytes long for a state to be written into it.
TAVIK_EXPORT(tavik_state_buffer)
std::uint8_t* tavikStateBuffer(WebMachine* web, std::uint32_t size) {
    web->state.resize(size);
    return web->state.data();
}

// Reads the state in the state buffer into the machine. Returns the reason it was refused, or
// null when the machine now runs from it.
TAVIK_EXPORT(tavik_load_state) const char* tavikLoadState(WebMachine* web) {
    web->stateError = deserialize(web->state.data(), web->state.size(), web->machine.state());
    if (!web->stateError.empty()) {
        return web->stateError.c_str();
    }
    web->host.message.clear();
    web->machine.displayChanged = true;
    return nullptr;
}

// The profiles by their values, for the page's menu: the setting's name and the shown one.
TAVIK_EXPORT(tavik_profile_count) int tavikProfileCount() {
    return static_cast<int>(std::size(profiles));
}

TAVIK_EXPORT(tavik_profile_name) const char* tavikProfileName(int profile) {
    return knownProfile(profile) ? profiles[profile].name.data() : "";
}

TAVIK_EXPORT(tavik_profile_display_name) const char* tavikProfileDisplayName(int profile) {
    return knownProfile(profile) ? profiles[profile].displayName.data() : "";
}
