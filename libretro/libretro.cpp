// The libretro interface: the retro_ functions that a front end such as RetroArch calls. They
// only move bytes between the front end and the play session: the rom's bytes and the keys in;
// the picture, the sound, the states, the flag registers and the memory out. How a rom is
// played (its profile, speed, quirks, fonts, turn, colours, states) is the play layer's.

#include "libretro/core_options.h"
#include "libretro/frontend.h"
#include "libretro/keypad_input.h"
#include "libretro/libretro_host.h"
#include "libretro/picture.h"
#include "libretro/random_seed.h"
#include "libretro/serialized_state.h"
#include "libretro/stereo_audio.h"
#include "play/play_session.h"

#include <libretro.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// What the core keeps while a rom is loaded.
struct LoadedRom {
    StereoAudio audio;
    LibretroHost host{audio};
    PlaySession session{host};
    std::vector<std::uint8_t> bytes; // the rom as the front end handed it, for a reset
    std::string name;
    // How the session plays now: a changed profile waits for the next reset.
    PlaySettings settings;
    PadMap pad;
    Picture picture;
    std::uint16_t keyboardKeys = 0; // the keypad keys held on the keyboard, key k in bit k
    int turnGiven = -1;             // the turn the front end was last asked for
    bool frontendTurns = false;     // and whether it took it
    unsigned shownWidth = 0;        // the geometry the front end was last given
    unsigned shownHeight = 0;
    bool haltTold = false;
    // The flag registers as the front end keeps them (its save file): read into the machine
    // before the first frame, written back whenever the rom changes them.
    PlaySession::FlagRegisters saveMemory{};
    bool saveMemoryTakenUp = false;
    retro_memory_descriptor memoryDescriptor{};
};

// The libretro interface passes no context to its functions (nor to the keyboard callback), so
// the core's one instance lives here, reached by every retro_ function.
struct LibretroCore {
    Frontend frontend;
    CoreOptions options;
    CoreChoices choices;
    std::unique_ptr<LoadedRom> rom;
    // Port 1 reads the RetroPad unless the player set its device to the keyboard: RetroArch's
    // default keys of the RetroPad (Z X A S Q W among them) lie on the keypad's block, and
    // would press two keypad keys at once.
    bool padRead = true;
};
LibretroCore core;

constexpr unsigned messageMilliseconds = 6000;

// The geometry of a picture of `width` x `height` cells, each square. The aspect ratio is the
// shown picture's: where the front end turns the picture on its side, its height's to its
// width's.
retro_game_geometry geometryOf(const LoadedRom* rom, unsigned width, unsigned height) {
    const bool onItsSide =
        rom != nullptr && rom->frontendTurns && (rom->session.play().quarterTurns & 1) != 0;
    const float aspect = onItsSide ? static_cast<float>(height) / static_cast<float>(width)
                                   : static_cast<float>(width) / static_cast<float>(height);
    return {width, height, Picture::maxWidth, Picture::maxHeight, aspect};
}

// The picture's turn as the session plays it: the front end's where it takes it, else the
// core's own. Asked again only when the turn changed (a restored state may bring another);
// true then.
bool applyTurn(LoadedRom& rom) {
    const int turns = rom.session.play().quarterTurns;
    if (turns == rom.turnGiven) {
        return false;
    }
    rom.turnGiven = turns;
    unsigned counterClockwise = static_cast<unsigned>(4 - turns) % 4;
    rom.frontendTurns = core.frontend.call(RETRO_ENVIRONMENT_SET_ROTATION, &counterClockwise);
    return true;
}

void declareMemory(LoadedRom& rom) {
    Machine& machine = rom.session.machine();
    rom.memoryDescriptor = {};
    rom.memoryDescriptor.flags = RETRO_MEMDESC_SYSTEM_RAM;
    rom.memoryDescriptor.ptr = machine.memory;
    rom.memoryDescriptor.len = machine.memoryLimit;
    retro_memory_map map{&rom.memoryDescriptor, 1};
    core.frontend.call(RETRO_ENVIRONMENT_SET_MEMORY_MAPS, &map);
}

// After the machine was given another profile or state: its memory's size and the turn.
void followMachine(LoadedRom& rom) {
    if (rom.memoryDescriptor.len != rom.session.machine().memoryLimit) {
        declareMemory(rom);
    }
    // Run-ahead and rewind restore a state every frame: the geometry goes again only when the
    // turn, and with it the aspect, changed.
    if (applyTurn(rom)) {
        rom.shownWidth = 0;
    }
    // A machine that runs again (a state from before a fault) has nothing left to tell; one
    // halted already told its fault when it stopped.
    if (!rom.session.machine().halted) {
        rom.host.haltText.clear();
    }
    rom.haltTold = rom.session.machine().halted;
}

void drawPicture(LoadedRom& rom) {
    const CellColors colors = rom.session.cellColors(schemePalette(core.choices.colors),
                                                     core.choices.colors == ColorScheme::rom);
    rom.picture.draw(rom.session.machine(), colors,
                     rom.frontendTurns ? 0 : rom.session.play().quarterTurns,
                     core.choices.reduceFlicker);
}

void keyboardEvent(bool down, unsigned keycode, std::uint32_t, std::uint16_t) {
    const int key = keypadKeyOfKeyboard(keycode);
    if (core.rom == nullptr || key < 0) {
        return;
    }
    const auto bit = static_cast<std::uint16_t>(1u << key);
    std::uint16_t& held = core.rom->keyboardKeys;
    held = static_cast<std::uint16_t>(down ? held | bit : held & ~bit);
}

// The options as the front end holds them now: the speed, the colours and Reduce flicker take
// effect at once, the profile at the next reset.
void readOptions() {
    const std::optional<Profile> profile = core.choices.profile;
    core.choices = core.options.read(core.frontend);
    if (core.rom != nullptr && core.choices.profile != profile) {
        core.frontend.tell("The profile changes at the next restart.", RETRO_LOG_INFO,
                           messageMilliseconds);
    }
    if (core.rom != nullptr) {
        core.rom->settings.instructionsPerFrame = playSettings(core.choices).instructionsPerFrame;
        core.rom->session.applySettings(core.rom->settings);
    }
}

// The rom's flag registers: the front end's save memory taken up before the first frame, and
// what the rom changed handed back after each.
void keepFlagRegisters(LoadedRom& rom) {
    if (!rom.saveMemoryTakenUp) {
        rom.saveMemoryTakenUp = true;
        if (rom.session.keepsFlagRegisters()) {
            rom.session.takeUpFlagRegisters(rom.saveMemory);
        }
        return;
    }
    if (const auto changed = rom.session.changedFlagRegisters()) {
        rom.saveMemory = *changed;
    }
}

} // namespace

extern "C" {

RETRO_API unsigned retro_api_version(void) {
    return RETRO_API_VERSION;
}

RETRO_API void retro_set_environment(retro_environment_t environment) {
    core.frontend.setEnvironment(environment);
    core.options.declare(core.frontend);
    bool noGame = false;
    core.frontend.call(RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME, &noGame);
    static const retro_controller_description devices[] = {
        {"RetroPad", RETRO_DEVICE_JOYPAD},
        {"Keyboard", RETRO_DEVICE_KEYBOARD},
    };
    static const retro_controller_info ports[] = {{devices, 2}, {nullptr, 0}};
    core.frontend.call(RETRO_ENVIRONMENT_SET_CONTROLLER_INFO,
                       const_cast<retro_controller_info*>(ports));
}

RETRO_API void retro_set_video_refresh(retro_video_refresh_t callback) {
    core.frontend.video = callback;
}

// The core hands each frame's sound over in one batch, never sample by sample.
RETRO_API void retro_set_audio_sample(retro_audio_sample_t) {}

RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t callback) {
    core.frontend.audioBatch = callback;
}

RETRO_API void retro_set_input_poll(retro_input_poll_t callback) {
    core.frontend.inputPoll = callback;
}

RETRO_API void retro_set_input_state(retro_input_state_t callback) {
    core.frontend.inputState = callback;
}

RETRO_API void retro_init(void) {}

RETRO_API void retro_deinit(void) {
    core.rom.reset();
    core.padRead = true;
}

RETRO_API void retro_get_system_info(retro_system_info* info) {
    *info = {};
    info->library_name = "Tavik";
    info->library_version = TAVIK_VERSION;
    info->valid_extensions = "ch8|c8|sc8|xo8";
    info->need_fullpath = false;
    info->block_extract = false;
}

RETRO_API void retro_get_system_av_info(retro_system_av_info* info) {
    *info = {};
    unsigned width = 64;
    unsigned height = 32;
    if (core.rom != nullptr) {
        width = core.rom->picture.width();
        height = core.rom->picture.height();
    }
    info->geometry = geometryOf(core.rom.get(), width, height);
    info->timing.fps = 60.0;
    info->timing.sample_rate = StereoAudio::sampleRate;
}

RETRO_API void retro_set_controller_port_device(unsigned port, unsigned device) {
    if (port == 0) {
        core.padRead = (device & RETRO_DEVICE_MASK) == RETRO_DEVICE_JOYPAD;
    }
}

RETRO_API bool retro_load_game(const retro_game_info* game) {
    if (game == nullptr) {
        core.frontend.tell("Tavik needs a rom to run.", RETRO_LOG_ERROR, messageMilliseconds);
        return false;
    }
    retro_pixel_format format = RETRO_PIXEL_FORMAT_XRGB8888;
    if (!core.frontend.call(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format)) {
        core.frontend.log(RETRO_LOG_ERROR, "The front end does not take XRGB8888 pictures.");
        return false;
    }
    core.choices = core.options.read(core.frontend);
    auto rom = std::make_unique<LoadedRom>();
    const auto* data = static_cast<const std::uint8_t*>(game->data);
    if (data != nullptr) {
        rom->bytes.assign(data, data + game->size);
    }
    rom->name = game->path != nullptr ? game->path : "rom";
    rom->settings = playSettings(core.choices);
    const std::string refusal = rom->session.open(rom->bytes.data(), rom->bytes.size(), rom->name,
                                                  rom->settings, libretroRandomSeed);
    if (!refusal.empty()) {
        core.frontend.tell(refusal.c_str(), RETRO_LOG_ERROR, messageMilliseconds);
        return false;
    }
    const std::optional<RomInfo>& info = rom->session.romInfo();
    rom->pad = PadMap(info ? info->keys : std::span<const RomKey>{});
    core.frontend.call(RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS,
                       const_cast<retro_input_descriptor*>(rom->pad.descriptors()));
    retro_keyboard_callback keyboard{keyboardEvent};
    core.frontend.call(RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK, &keyboard);
    applyTurn(*rom);
    declareMemory(*rom);
    core.rom = std::move(rom);
    drawPicture(*core.rom);
    core.rom->shownWidth = core.rom->picture.width();
    core.rom->shownHeight = core.rom->picture.height();
    core.frontend.log(RETRO_LOG_INFO, core.rom->session.title().c_str());
    return true;
}

RETRO_API bool retro_load_game_special(unsigned, const retro_game_info*, size_t) {
    return false;
}

RETRO_API void retro_unload_game(void) {
    core.rom.reset();
}

// Starts the rom again, as the desktop's Restart does, with the profile the options give now;
// a fault's halt ends here, as the desktop's return from a fault ends it.
RETRO_API void retro_reset(void) {
    if (core.rom == nullptr) {
        return;
    }
    LoadedRom& rom = *core.rom;
    keepFlagRegisters(rom);
    rom.session.machine().halted = false;
    const PlaySettings settings = playSettings(core.choices);
    const std::string refusal = rom.session.open(rom.bytes.data(), rom.bytes.size(), rom.name,
                                                 settings, libretroRandomSeed);
    if (refusal.empty()) {
        rom.settings = settings;
    } else {
        // The profile chosen cannot hold the rom: it starts again as it played.
        core.frontend.tell(refusal.c_str(), RETRO_LOG_WARN, messageMilliseconds);
        rom.session.restart(libretroRandomSeed);
    }
    rom.saveMemoryTakenUp = false;           // the flags outlast the run
    rom.picture.takeLastFrame(FrameCarry{}); // a new run starts without a last frame
    followMachine(rom);
}

RETRO_API void retro_run(void) {
    bool updated = false;
    if (core.frontend.call(RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE, &updated) && updated) {
        readOptions();
    }
    if (core.rom == nullptr) {
        return;
    }
    LoadedRom& rom = *core.rom;
    std::uint16_t keypad = rom.keyboardKeys;
    if (core.frontend.inputPoll != nullptr) {
        core.frontend.inputPoll();
    }
    if (core.padRead && core.frontend.inputState != nullptr) {
        keypad = static_cast<std::uint16_t>(keypad | rom.pad.heldKeys(core.frontend.inputState, 0));
    }
    keepFlagRegisters(rom);
    rom.session.setKeypad(keypad);
    rom.host.soundRendered = false;
    rom.session.runFrame();
    if (!rom.host.soundRendered) {
        rom.audio.renderSilence(); // a halted machine's frame
    }
    keepFlagRegisters(rom);
    if (!rom.host.haltText.empty() && !rom.haltTold) {
        rom.haltTold = true;
        core.frontend.tell(rom.host.haltText.c_str(), RETRO_LOG_ERROR, messageMilliseconds);
    }

    drawPicture(rom);
    if (rom.picture.width() != rom.shownWidth || rom.picture.height() != rom.shownHeight) {
        rom.shownWidth = rom.picture.width();
        rom.shownHeight = rom.picture.height();
        retro_game_geometry geometry = geometryOf(&rom, rom.shownWidth, rom.shownHeight);
        core.frontend.call(RETRO_ENVIRONMENT_SET_GEOMETRY, &geometry);
    }
    if (core.frontend.video != nullptr) {
        core.frontend.video(rom.picture.pixels(), rom.picture.width(), rom.picture.height(),
                            rom.picture.pitch());
    }
    if (core.frontend.audioBatch != nullptr) {
        core.frontend.audioBatch(rom.audio.samples(), StereoAudio::framesPerVideoFrame);
    }
}

RETRO_API size_t retro_serialize_size(void) {
    return serializedStateSize();
}

RETRO_API bool retro_serialize(void* data, size_t size) {
    if (core.rom == nullptr) {
        return false;
    }
    LoadedRom& rom = *core.rom;
    FrameCarry carry;
    carry.tonePosition = rom.audio.tonePosition();
    rom.picture.keepLastFrame(carry);
    return writeSerializedState(rom.session.saveState(), carry, static_cast<std::uint8_t*>(data),
                                size);
}

RETRO_API bool retro_unserialize(const void* data, size_t size) {
    if (core.rom == nullptr) {
        return false;
    }
    LoadedRom& rom = *core.rom;
    const std::optional<SerializedState> read =
        readSerializedState(static_cast<const std::uint8_t*>(data), size);
    if (!read) {
        core.frontend.log(RETRO_LOG_ERROR, "The state is not one of Tavik's libretro core.");
        return false;
    }
    const std::string refusal = rom.session.restoreState(read->stateFile, read->stateFileSize);
    if (!refusal.empty()) {
        core.frontend.log(RETRO_LOG_ERROR, refusal.c_str());
        return false;
    }
    rom.audio.placeTone(read->carry.tonePosition);
    rom.picture.takeLastFrame(read->carry);
    // The state's flag registers are the machine's now, even where it was loaded before the
    // first frame took up the save memory's: they go to the save memory after the next frame.
    rom.saveMemoryTakenUp = true;
    followMachine(rom);
    return true;
}

RETRO_API void retro_cheat_reset(void) {}

RETRO_API void retro_cheat_set(unsigned, bool, const char*) {}

RETRO_API unsigned retro_get_region(void) {
    return RETRO_REGION_NTSC;
}

RETRO_API void* retro_get_memory_data(unsigned id) {
    if (core.rom == nullptr) {
        return nullptr;
    }
    switch (id) {
    case RETRO_MEMORY_SAVE_RAM:
        return core.rom->saveMemory.data();
    case RETRO_MEMORY_SYSTEM_RAM:
        return core.rom->session.machine().memory;
    default:
        return nullptr;
    }
}

RETRO_API size_t retro_get_memory_size(unsigned id) {
    if (core.rom == nullptr) {
        return 0;
    }
    switch (id) {
    case RETRO_MEMORY_SAVE_RAM:
        return core.rom->saveMemory.size();
    case RETRO_MEMORY_SYSTEM_RAM:
        return core.rom->session.machine().memoryLimit;
    default:
        return 0;
    }
}

} // extern "C"
