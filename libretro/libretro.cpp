// The libretro interface: the retro_ functions that a front end such as RetroArch calls. They
// only move bytes between the front end and the rom session: the rom's bytes in, the keys in,
// the picture, the sound, the states, the flag registers and the memory out.

#include "libretro/core_options.h"
#include "libretro/frontend.h"
#include "libretro/keypad_input.h"
#include "libretro/picture.h"
#include "libretro/rom_session.h"

#include <cstring>
#include <libretro.h>
#include <memory>
#include <optional>

namespace {

// What the core keeps while a rom is loaded.
struct LoadedRom {
    RomSession session;
    PadMap pad;
    Picture picture;
    std::uint16_t keyboardKeys = 0; // the keypad keys held on the keyboard, key k in bit k
    bool frontendTurns = false;     // the front end turns the picture as the rom asks
    unsigned shownWidth = 0;        // the geometry the front end was last given
    unsigned shownHeight = 0;
    bool haltTold = false;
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

// The bytes of a serialized state: the state as a desktop slot holds it, zeros up to the
// largest state of any profile, then the slot's length in 4 bytes, little-endian. The size
// never changes, whatever profile or mode the rom runs in.
constexpr std::size_t stateLengthBytes = 4;
std::size_t serializedSize() {
    static const std::size_t size = RomSession::largestState() + stateLengthBytes;
    return size;
}

constexpr unsigned messageMilliseconds = 6000;

Palette shownPalette(const LoadedRom& rom) {
    Palette palette = schemePalette(core.choices.colors);
    const std::optional<RomInfo>& info = rom.session.info();
    if (core.choices.colors == ColorScheme::rom && rom.session.automatic() && info &&
        info->colors) {
        for (std::size_t index = 0; index < info->colors->count && index < palette.size();
             ++index) {
            palette[index] = info->colors->pixels[index];
        }
    }
    return palette;
}

retro_game_geometry geometryOf(unsigned width, unsigned height) {
    return {width, height, Picture::maxWidth, Picture::maxHeight,
            static_cast<float>(width) / static_cast<float>(height)};
}

// The picture's turn: the front end's where it takes it, else the core's own.
void applyTurn(LoadedRom& rom) {
    unsigned counterClockwise = static_cast<unsigned>(4 - rom.session.quarterTurns()) % 4;
    rom.frontendTurns = core.frontend.call(RETRO_ENVIRONMENT_SET_ROTATION, &counterClockwise);
}

void declareMemory(LoadedRom& rom) {
    rom.memoryDescriptor = {};
    rom.memoryDescriptor.flags = RETRO_MEMDESC_SYSTEM_RAM;
    rom.memoryDescriptor.ptr = rom.session.memory();
    rom.memoryDescriptor.len = rom.session.memorySize();
    retro_memory_map map{&rom.memoryDescriptor, 1};
    core.frontend.call(RETRO_ENVIRONMENT_SET_MEMORY_MAPS, &map);
}

void drawPicture(LoadedRom& rom) {
    rom.picture.draw(rom.session.machine(), shownPalette(rom),
                     rom.frontendTurns ? 0 : rom.session.quarterTurns(),
                     core.choices.reduceFlicker);
}

void keyboardEvent(bool down, unsigned keycode, std::uint32_t, std::uint16_t) {
    const int key = keypadKeyOfKeyboard(keycode);
    if (core.rom == nullptr || key < 0) {
        return;
    }
    const auto bit = static_cast<std::uint16_t>(1u << key);
    core.rom->keyboardKeys = static_cast<std::uint16_t>(down ? core.rom->keyboardKeys | bit
                                                             : core.rom->keyboardKeys & ~bit);
}

// The options as the front end holds them now: the speed, the colours and Reduce flicker take
// effect at once, the profile at the next reset.
void readOptions() {
    core.choices = core.options.read(core.frontend);
    if (core.rom != nullptr) {
        core.rom->session.setInstructionsPerFrame(core.choices.instructionsPerFrame);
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

RETRO_API void retro_set_audio_sample(retro_audio_sample_t callback) {
    core.frontend.audioSample = callback;
}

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
    info->geometry = geometryOf(width, height);
    info->timing.fps = 60.0;
    info->timing.sample_rate = StereoAudio::sampleRate;
}

RETRO_API void retro_set_controller_port_device(unsigned port, unsigned device) {
    if (port == 0) {
        core.padRead = (device & RETRO_DEVICE_MASK) == RETRO_DEVICE_JOYPAD;
    }
}

RETRO_API bool retro_load_game(const retro_game_info* game) {
    if (game == nullptr || (game->data == nullptr && game->size != 0)) {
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
    const std::string refusal =
        rom->session.open(static_cast<const std::uint8_t*>(game->data), game->size,
                          core.choices.profile, core.choices.instructionsPerFrame);
    if (!refusal.empty()) {
        core.frontend.tell(refusal.c_str(), RETRO_LOG_ERROR, messageMilliseconds);
        return false;
    }
    const std::optional<RomInfo>& info = rom->session.info();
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
    return true;
}

RETRO_API bool retro_load_game_special(unsigned, const retro_game_info*, size_t) {
    return false;
}

RETRO_API void retro_unload_game(void) {
    core.rom.reset();
}

RETRO_API void retro_reset(void) {
    if (core.rom == nullptr) {
        return;
    }
    core.rom->session.restart(core.choices.profile);
    core.rom->haltTold = false;
    core.rom->picture.forgetLastFrame();
    applyTurn(*core.rom);
    declareMemory(*core.rom);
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
    rom.session.runFrame(keypad);
    if (!rom.session.haltText().empty() && !rom.haltTold) {
        rom.haltTold = true;
        core.frontend.tell(rom.session.haltText().c_str(), RETRO_LOG_ERROR, messageMilliseconds);
    }

    drawPicture(rom);
    if (rom.picture.width() != rom.shownWidth || rom.picture.height() != rom.shownHeight) {
        rom.shownWidth = rom.picture.width();
        rom.shownHeight = rom.picture.height();
        retro_game_geometry geometry = geometryOf(rom.shownWidth, rom.shownHeight);
        core.frontend.call(RETRO_ENVIRONMENT_SET_GEOMETRY, &geometry);
    }
    if (core.frontend.video != nullptr) {
        core.frontend.video(rom.picture.pixels(), rom.picture.width(), rom.picture.height(),
                            rom.picture.pitch());
    }
    if (core.frontend.audioBatch != nullptr) {
        core.frontend.audioBatch(rom.session.audio().samples(), StereoAudio::framesPerVideoFrame);
    }
}

RETRO_API size_t retro_serialize_size(void) {
    return serializedSize();
}

RETRO_API bool retro_serialize(void* data, size_t size) {
    if (core.rom == nullptr || size < serializedSize()) {
        return false;
    }
    const std::vector<std::uint8_t> state = core.rom->session.saveState();
    if (state.size() > serializedSize() - stateLengthBytes) {
        return false;
    }
    auto* bytes = static_cast<std::uint8_t*>(data);
    std::memset(bytes, 0, serializedSize());
    std::memcpy(bytes, state.data(), state.size());
    const auto length = static_cast<std::uint32_t>(state.size());
    std::uint8_t* end = bytes + serializedSize() - stateLengthBytes;
    for (std::size_t i = 0; i < stateLengthBytes; ++i) {
        end[i] = static_cast<std::uint8_t>(length >> (8 * i));
    }
    return true;
}

RETRO_API bool retro_unserialize(const void* data, size_t size) {
    if (core.rom == nullptr || size < serializedSize()) {
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const std::uint8_t* end = bytes + serializedSize() - stateLengthBytes;
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < stateLengthBytes; ++i) {
        length |= std::uint32_t{end[i]} << (8 * i);
    }
    if (length > serializedSize() - stateLengthBytes) {
        core.frontend.log(RETRO_LOG_ERROR, "The state's length lies past its end.");
        return false;
    }
    const std::string refusal = core.rom->session.loadState(bytes, length);
    if (!refusal.empty()) {
        core.frontend.log(RETRO_LOG_ERROR, refusal.c_str());
        return false;
    }
    core.rom->haltTold = !core.rom->session.haltText().empty();
    core.rom->picture.forgetLastFrame();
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
        return core.rom->session.flagRegisters();
    case RETRO_MEMORY_SYSTEM_RAM:
        return core.rom->session.memory();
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
        return RomSession::flagRegisterSize;
    case RETRO_MEMORY_SYSTEM_RAM:
        return core.rom->session.memorySize();
    default:
        return 0;
    }
}

} // extern "C"
