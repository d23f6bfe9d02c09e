// The C interface that the page calls: one play session on the same core and play layer as the
// desktop's, run one frame at a time. The page keeps only the page (its controls, canvas, audio,
// storage and touch); the module opens the rom, resolves how it plays, clamps the speed, names
// the title and the default keys, and saves and restores states in the one file form. Every
// pointer returned points into the module's memory and stays valid until the next call on the
// same machine.

#include "play/buzzer_color.h"
#include "play/default_keys.h"
#include "play/held_frame.h"
#include "play/phosphor.h"
#include "play/play_session.h"
#include "play/rom_choices.h"
#include "play/sha1.h"
#include "presentation/cell_grid.h"
#include "web/web_host.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#define TAVIK_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

// What the page's settings call Automatic: a profile that names none (-1), a timing of 2, a
// count of 0.
constexpr int automaticTimingValue = 2;

// Reduce flicker's choices as the page names them.
enum class WebFlicker { off = 0, hold = 1, fade = 2 };

struct WebMachine {
    WebHost host;
    PlaySession session{host};
    // The rom as the page gives it, one byte past the largest so that a larger file is told
    // apart, and its name.
    std::vector<std::uint8_t> romBytes = std::vector<std::uint8_t>(MachineState::maxRomSize + 1);
    std::string name = std::string(1024, '\0');
    PlaySettings settings; // for all roms
    // The choices of the rom played for itself, its size and name, and the colours it is drawn in.
    std::optional<RomChoices> own;
    std::size_t romSize = 0;
    std::string romName;
    CellColors shownColors{};
    int audioSamples = 0;
    std::vector<std::uint8_t> state;
    std::string text;
    std::uint8_t turnedCells[MachineState::displayCells] = {};
    // Reduce flicker: the view's cells at the end of the last frame and of the frame before
    // (held), or the fade, each of the view's size then (a change of mode starts them over).
    WebFlicker flicker = WebFlicker::off;
    std::uint8_t lastFrame[MachineState::displayCells] = {};
    std::uint8_t frameBefore[MachineState::displayCells] = {};
    PhosphorFade fade;
    std::size_t steadyCells = 0;
    // The four colours (0xRRGGBB) and the picture drawn with them.
    std::uint32_t palette[4] = {0x000000, 0xFF0000, 0xFFAA00, 0xFFFFFF};
    std::uint8_t heldCells[MachineState::displayCells] = {};
    std::uint32_t picture[MachineState::displayCells] = {};
};

bool knownProfile(int profile) {
    return profile >= 0 && profile < static_cast<int>(std::size(profiles));
}

// The view: the display's cells on its grid, row by row, each its colour index (bit 0 lit in
// plane 1, bit 1 in plane 2), turned as the rom asks.
CellGrid view(WebMachine* web) {
    const Machine& m = web->session.machine();
    return turnGrid({m.display, m.gridColumns(), m.gridRows()}, web->session.play().quarterTurns,
                    web->turnedCells);
}

// Reduce flicker applies, as on the desktop, to a rom in real time: a classic one draws as it
// goes, without frames to blend.
bool reducingFlicker(WebMachine* web) {
    return web->flicker != WebFlicker::off && web->session.play().timing == Timing::realTime;
}

// Forgets the frames before, as a rom opened, restarted or restored starts from its own picture.
void forgetFrames(WebMachine* web) {
    std::fill(std::begin(web->lastFrame), std::end(web->lastFrame), std::uint8_t{0});
    std::fill(std::begin(web->frameBefore), std::end(web->frameBefore), std::uint8_t{0});
    web->fade.clear();
    web->steadyCells = 0;
}

// The end of a frame under Reduce flicker: its view becomes the last frame, and the fade steps.
void stepSteadyFrames(WebMachine* web) {
    const CellGrid cells = view(web);
    const std::size_t count = cells.columns * cells.rows;
    if (count != web->steadyCells) {
        forgetFrames(web);
        web->steadyCells = count;
    }
    std::copy_n(web->lastFrame, count, web->frameBefore);
    std::copy_n(cells.cells, count, web->lastFrame);
    web->fade.advance(cells.cells, count);
}

// The settings for all roms with the rom's own choices over them, resolved by the one precedence.
RomPlayPick pickPlay(WebMachine* web) {
    CellColors allRoms{};
    for (std::size_t i = 0; i < allRoms.size(); ++i) {
        allRoms[i] = 0xFF000000u | web->palette[i];
    }
    return pickRomPlay(web->settings, allRoms, false, web->own, {}, web->session.romInfo(),
                       web->romSize);
}

// The rom played plays on as the settings and its own choices now resolve; 1 when that changed
// its profile, which the page answers with a restart.
int replay(WebMachine* web) {
    const RomPlayPick pick = pickPlay(web);
    web->shownColors = pick.colors;
    if (!web->session.romOpen()) {
        return 0;
    }
    const Profile before = web->session.play().profile;
    web->session.applySettings(pick.settings);
    return web->session.play().profile != before ? 1 : 0;
}

// A colour 0xRRGGBB as an image's pixel word: red in the lowest byte, opaque.
std::uint32_t pixelWord(std::uint32_t rgb) {
    return 0xFF000000u | (rgb & 0xFFu) << 16 | (rgb & 0xFF00u) | (rgb >> 16 & 0xFFu);
}

const char* kept(WebMachine* web, std::string text) {
    web->text = std::move(text);
    return web->text.c_str();
}

} // namespace

TAVIK_EXPORT(tavik_create) WebMachine* tavikCreate() {
    return new WebMachine;
}

TAVIK_EXPORT(tavik_rom_buffer) std::uint8_t* tavikRomBuffer(WebMachine* web) {
    return web->romBytes.data();
}

TAVIK_EXPORT(tavik_rom_buffer_size) std::uint32_t tavikRomBufferSize() {
    return MachineState::maxRomSize + 1;
}

// Where the page writes the rom's file name (UTF-8), at most tavik_name_buffer_size bytes.
TAVIK_EXPORT(tavik_name_buffer) char* tavikNameBuffer(WebMachine* web) {
    return web->name.data();
}

TAVIK_EXPORT(tavik_name_buffer_size) std::uint32_t tavikNameBufferSize(WebMachine* web) {
    return static_cast<std::uint32_t>(web->name.size());
}

// The page's settings: a profile (Profile's value, or -1 for Automatic), a timing (0 classic,
// 1 real time, 2 Automatic) and instructions per frame (0: Automatic; any other value is
// clamped). The rom played plays on with them; 1 when that changed its profile, which the page
// answers with a restart.
TAVIK_EXPORT(tavik_set_settings)
int tavikSetSettings(WebMachine* web, int profile, int timing, int instructionsPerFrame) {
    PlaySettings settings;
    settings.profile = knownProfile(profile)
                           ? ProfileChoice{.profile = static_cast<Profile>(profile)}
                           : ProfileChoice{.automatic = true};
    settings.timing = timing == automaticTimingValue ? automaticTiming
                      : timing == 1                  ? TimingChoice(Timing::realTime)
                                                     : TimingChoice(Timing::classic);
    if (instructionsPerFrame != 0) {
        settings.instructionsPerFrame = clampInstructionsPerFrame(instructionsPerFrame);
    }
    web->settings = settings;
    return replay(web);
}

// The rom played's own choices (`has` 0: none, it plays on the settings for all roms), as
// tavik_set_settings takes them, and its own four colours (0xRRGGBB) where `hasColours`. The
// rom plays on with them; 1 when that changed its profile, which the page answers with a
// restart. Opening a rom forgets them.
TAVIK_EXPORT(tavik_set_rom_choices)
int tavikSetRomChoices(WebMachine* web, int has, int profile, int timing, int instructionsPerFrame,
                       int hasColours, std::uint32_t background, std::uint32_t plane1,
                       std::uint32_t plane2, std::uint32_t both) {
    if (has == 0) {
        web->own.reset();
        return replay(web);
    }
    RomChoices own;
    own.profile = knownProfile(profile) ? ProfileChoice{.profile = static_cast<Profile>(profile)}
                                        : ProfileChoice{.automatic = true};
    own.timing = timing == automaticTimingValue ? automaticTiming
                 : timing == 1                  ? TimingChoice(Timing::realTime)
                                                : TimingChoice(Timing::classic);
    own.instructionsPerFrame =
        instructionsPerFrame == 0
            ? std::optional<std::int32_t>()
            : std::optional<std::int32_t>(clampInstructionsPerFrame(instructionsPerFrame));
    if (hasColours != 0) {
        own.colors = CellColors{0xFF000000u | background, 0xFF000000u | plane1,
                                0xFF000000u | plane2, 0xFF000000u | both};
    }
    web->own = own;
    return replay(web);
}

// The SHA-1 of the rom played, 40 lower-case hexadecimal digits, by which the page keeps its
// own choices; empty with no rom.
TAVIK_EXPORT(tavik_rom_sha1) const char* tavikRomSha1(WebMachine* web) {
    return kept(web, web->session.romOpen() ? sha1Hex(web->session.romSha1()) : std::string());
}

// The one clamp of instructions per frame, for the page's field.
TAVIK_EXPORT(tavik_clamp_instructions_per_frame) int tavikClampInstructionsPerFrame(int count) {
    return count == 0 ? 0 : clampInstructionsPerFrame(count);
}

// Opens the `size` bytes in the rom buffer, named by the `nameLength` bytes in the name buffer,
// the generator seeded with `seed`. Returns the refusal's text, or null when the rom runs; a
// refused rom leaves the one played before as it was.
TAVIK_EXPORT(tavik_open)
const char* tavikOpen(WebMachine* web, std::uint32_t size, std::uint32_t nameLength,
                      std::uint32_t seed) {
    const std::string_view name(web->name.data(),
                                std::min<std::size_t>(nameLength, web->name.size()));
    const std::size_t romSize = std::min<std::size_t>(size, web->romBytes.size());
    const std::string refusal =
        web->session.open(web->romBytes.data(), romSize, name, web->settings, seed);
    if (!refusal.empty()) {
        return kept(web, refusal);
    }
    web->own.reset();
    web->romSize = romSize;
    web->romName = std::string(name);
    replay(web);
    web->host.haltText.clear();
    forgetFrames(web);
    return nullptr;
}

// Starts the rom played again from its bytes.
TAVIK_EXPORT(tavik_restart) void tavikRestart(WebMachine* web, std::uint32_t seed) {
    web->host.haltText.clear();
    web->session.restart(seed);
    forgetFrames(web);
}

// The title for the tab: "Tavik - Br8kout (CHIP-8, 7 per frame)", "Tavik" with no rom, and
// ", own settings" in the brackets while the rom plays on choices of its own.
TAVIK_EXPORT(tavik_title) const char* tavikTitle(WebMachine* web) {
    if (!web->session.romOpen() || !web->own) {
        return kept(web, web->session.title());
    }
    return kept(web, pickedRomTitle(pickPlay(web), web->session.romInfo(), web->romName));
}

// The database's title of the rom played, empty when it does not know the rom.
TAVIK_EXPORT(tavik_info_title) const char* tavikInfoTitle(WebMachine* web) {
    const auto& info = web->session.romInfo();
    return kept(web, info ? shownText(info->title) : std::string());
}

// The keyboard key (KeyboardEvent.code) that plays keypad key `key` by default.
TAVIK_EXPORT(tavik_default_key) const char* tavikDefaultKey(int key) {
    return key >= 0 && key < 16 ? defaultKeypadKeys[key].data() : "";
}

TAVIK_EXPORT(tavik_default_key_length) int tavikDefaultKeyLength(int key) {
    return key >= 0 && key < 16 ? static_cast<int>(defaultKeypadKeys[key].size()) : 0;
}

// The keypad for the frames to come: key k held when bit k is set.
TAVIK_EXPORT(tavik_set_keypad) void tavikSetKeypad(WebMachine* web, std::uint32_t mask) {
    web->host.keypad = static_cast<std::uint16_t>(mask);
    web->session.setKeypad(web->host.keypad);
}

// Runs one frame of 1/60 s and renders its sound at `sampleRate`. Returns the instructions run.
TAVIK_EXPORT(tavik_run_frame) int tavikRunFrame(WebMachine* web, int sampleRate) {
    const Machine& machine = web->session.machine();
    web->host.beeps = 0;
    web->host.sampleRate = sampleRate;
    web->host.patternSamples = -1;
    const int executed = web->session.runFrame();
    // XO-CHIP's real-time frame rendered its pattern already; every other frame sounds the tone.
    web->audioSamples =
        web->host.patternSamples >= 0
            ? web->host.patternSamples
            : web->host.audio.render(sampleRate,
                                     machine.timing == Timing::realTime && web->host.toneOn,
                                     web->host.beeps);
    if (reducingFlicker(web)) {
        stepSteadyFrames(web);
    }
    return executed;
}

TAVIK_EXPORT(tavik_halted) int tavikHalted(WebMachine* web) {
    return web->session.machine().halted ? 1 : 0;
}

// The text of the halting message, empty while none was raised.
TAVIK_EXPORT(tavik_message) const char* tavikMessage(WebMachine* web) {
    return web->host.haltText.c_str();
}

// The grid the cells lie on: the legacy SUPER-CHIP profiles hold their low mode on the large
// grid, as the calculator drew it; a quarter turn puts it on its side.
TAVIK_EXPORT(tavik_width) int tavikWidth(WebMachine* web) {
    const Machine& m = web->session.machine();
    return static_cast<int>((web->session.play().quarterTurns & 1) != 0 ? m.gridRows()
                                                                        : m.gridColumns());
}

TAVIK_EXPORT(tavik_height) int tavikHeight(WebMachine* web) {
    const Machine& m = web->session.machine();
    return static_cast<int>((web->session.play().quarterTurns & 1) != 0 ? m.gridColumns()
                                                                        : m.gridRows());
}

// Reduce flicker: 0 off, 1 hold a cell one frame after it goes dark, 2 fade it over a few
// frames; it acts on a rom in real time.
TAVIK_EXPORT(tavik_set_flicker) void tavikSetFlicker(WebMachine* web, int flicker) {
    const WebFlicker chosen = flicker == 1   ? WebFlicker::hold
                              : flicker == 2 ? WebFlicker::fade
                                             : WebFlicker::off;
    if (chosen != web->flicker) {
        web->flicker = chosen;
        forgetFrames(web);
    }
}

// The colour of cell index `index` (0 .. 3), 0xRRGGBB.
TAVIK_EXPORT(tavik_set_colour) void tavikSetColour(WebMachine* web, int index, std::uint32_t rgb) {
    if (index >= 0 && index < 4) {
        web->palette[index] = rgb & 0xFFFFFFu;
        web->shownColors = pickPlay(web).colors;
    }
}

// The picture of the view, tavik_width x tavik_height image pixel words (red in the lowest
// byte, opaque), in the colours set and under Reduce flicker: a dark cell held from the frame
// before, or dimmed by its fade, when the rom plays in real time.
TAVIK_EXPORT(tavik_picture) const std::uint32_t* tavikPicture(WebMachine* web) {
    const CellGrid cells = view(web);
    const std::size_t count = cells.columns * cells.rows;
    const bool steady = reducingFlicker(web) && count == web->steadyCells;
    const std::uint8_t* shown = cells.cells;
    if (steady && web->flicker == WebFlicker::hold) {
        blendWithLastFrame(cells.cells, web->frameBefore, web->heldCells, count);
        shown = web->heldCells;
    }
    const bool fading = steady && web->flicker == WebFlicker::fade;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t color = web->shownColors[shown[i] & 3] & 0xFFFFFFu;
        if (!fading || shown[i] != 0) {
            web->picture[i] = pixelWord(color);
            continue;
        }
        const PhosphorCell cell = web->fade.cell(i);
        web->picture[i] = pixelWord(
            phosphorColor(web->shownColors[0], web->shownColors[cell.color & 3], cell.glow) &
            0xFFFFFFu);
    }
    return web->picture;
}

// The colour around the display (0xRRGGBB): the rom's buzzer colour while its sound timer runs
// and its silence colour while it does not, for a rom whose colours name them and with `shown`
// ("Show the rom's buzzer colour"); black otherwise.
TAVIK_EXPORT(tavik_backdrop_colour) std::uint32_t tavikBackdropColour(WebMachine* web, int shown) {
    const auto& info = web->session.romInfo();
    return romBackdropColor(info ? info->colors : std::nullopt, shown != 0,
                            web->session.machine().soundTimer != 0) &
           0xFFFFFFu;
}

// The last frame's sound: tavik_audio_length mono samples from -1 to 1.
TAVIK_EXPORT(tavik_audio) const float* tavikAudio(WebMachine* web) {
    return web->host.audio.data();
}

TAVIK_EXPORT(tavik_audio_length) int tavikAudioLength(WebMachine* web) {
    return web->audioSamples;
}

// Writes the state of the rom played into the state buffer, in the file form of every front
// end; returns its size.
TAVIK_EXPORT(tavik_save_state) std::uint32_t tavikSaveState(WebMachine* web) {
    web->state = web->session.saveState();
    return static_cast<std::uint32_t>(web->state.size());
}

// The state buffer, made `size` bytes long for a state to be written into it.
TAVIK_EXPORT(tavik_state_buffer)
std::uint8_t* tavikStateBuffer(WebMachine* web, std::uint32_t size) {
    web->state.resize(size);
    return web->state.data();
}

// Restores the state in the state buffer, a state of the rom played. Returns the reason it was
// refused, or null when the rom plays on from it, as the state holds it.
TAVIK_EXPORT(tavik_load_state) const char* tavikLoadState(WebMachine* web) {
    const std::string reason = web->session.restoreState(web->state.data(), web->state.size());
    if (!reason.empty()) {
        return kept(web, reason);
    }
    web->host.haltText.clear();
    forgetFrames(web);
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
