// The libretro interface: the retro_ functions that a front end such as RetroArch calls. They
// only move bytes between the front end and the play session: the rom's bytes and the keys in;
// the picture, the sound, the states, the flag registers and the memory out. How a rom is
// played (its profile, speed, quirks, fonts, turn, colours, states) is the play layer's.

#include "libretro/core_options.h"
#include "libretro/frontend.h"
#include "libretro/keypad_input.h"
#include "libretro/played_rom.h"
#include "libretro/serialized_state.h"
#include "libretro/stereo_audio.h"

#include <array>
#include <libretro.h>
#include <memory>
#include <optional>

namespace {

// The libretro interface passes no context to its functions (nor to the keyboard callback), so
// the core's one instance lives here, reached by every retro_ function.
struct LibretroCore {
    Frontend frontend;
    CoreOptions options;
    CoreChoices choices;
    std::unique_ptr<PlayedRom> rom;
    // Ports 1 and 2 read their RetroPads unless the player set the device to the keyboard:
    // RetroArch's default keys of the first RetroPad (Z X A S Q W among them) lie on the
    // keypad's block, and would press two keypad keys at once.
    std::array<bool, PadMap::portCount> padRead{true, true};
};
LibretroCore core;

void keyboardEvent(bool down, unsigned keycode, std::uint32_t, std::uint16_t) {
    const int key = keypadKeyOfKeyboard(keycode);
    if (core.rom == nullptr || key < 0) {
        return;
    }
    const auto bit = static_cast<std::uint16_t>(1u << key);
    std::uint16_t& held = core.rom->keyboardKeys;
    held = static_cast<std::uint16_t>(down ? held | bit : held & ~bit);
}

// The options as the front end holds them now: the speed, the colours, Reduce flicker and the
// buzzer colour take effect at once, the profile at the next reset.
void readOptions() {
    const std::optional<Profile> profile = core.choices.profile;
    core.choices = core.options.read(core.frontend);
    if (core.rom == nullptr) {
        return;
    }
    if (core.choices.profile != profile) {
        core.frontend.tell("The profile changes at the next restart.", RETRO_LOG_INFO,
                           messageMilliseconds);
    }
    core.rom->applySpeed(core.choices);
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
    // The second port's pad holds the controls of a second player, where the database names
    // them.
    static const retro_controller_info ports[] = {{devices, 2}, {devices, 2}, {nullptr, 0}};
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
    core.padRead.fill(true);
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
    info->geometry = core.rom != nullptr
                         ? core.rom->geometry()
                         : retro_game_geometry{64, 32, Picture::maxWidth, Picture::maxHeight, 2.0f};
    info->timing.fps = 60.0;
    info->timing.sample_rate = StereoAudio::sampleRate;
}

RETRO_API void retro_set_controller_port_device(unsigned port, unsigned device) {
    if (port < PadMap::portCount) {
        core.padRead[port] = (device & RETRO_DEVICE_MASK) == RETRO_DEVICE_JOYPAD;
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
    auto rom = std::make_unique<PlayedRom>();
    const std::string refusal =
        rom->open(core.frontend, static_cast<const std::uint8_t*>(game->data), game->size,
                  game->path, core.choices);
    if (!refusal.empty()) {
        core.frontend.tell(refusal.c_str(), RETRO_LOG_ERROR, messageMilliseconds);
        return false;
    }
    core.rom = std::move(rom);
    retro_keyboard_callback keyboard{keyboardEvent};
    core.frontend.call(RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK, &keyboard);
    return true;
}

RETRO_API bool retro_load_game_special(unsigned, const retro_game_info*, size_t) {
    return false;
}

RETRO_API void retro_unload_game(void) {
    core.rom.reset();
}

// Starts the rom again, as the desktop's Restart does, with the profile the options give now.
RETRO_API void retro_reset(void) {
    if (core.rom != nullptr) {
        core.rom->restart(core.frontend, core.choices);
    }
}

RETRO_API void retro_run(void) {
    bool updated = false;
    if (core.frontend.call(RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE, &updated) && updated) {
        readOptions();
    }
    if (core.rom == nullptr) {
        return;
    }
    PlayedRom& rom = *core.rom;
    std::uint16_t keypad = rom.keyboardKeys;
    if (core.frontend.inputPoll != nullptr) {
        core.frontend.inputPoll();
    }
    for (unsigned port = 0; port < PadMap::portCount; ++port) {
        if (core.padRead[port] && core.frontend.inputState != nullptr) {
            keypad = static_cast<std::uint16_t>(keypad |
                                                rom.pad().heldKeys(core.frontend.inputState, port));
        }
    }
    rom.runFrame(core.frontend, keypad, core.choices);
    const Picture& picture = rom.picture();
    if (core.frontend.video != nullptr) {
        core.frontend.video(picture.pixels(), picture.width(), picture.height(), picture.pitch());
    }
    if (core.frontend.audioBatch != nullptr) {
        core.frontend.audioBatch(rom.audio().samples(), StereoAudio::framesPerVideoFrame);
    }
}

RETRO_API size_t retro_serialize_size(void) {
    return serializedStateSize();
}

RETRO_API bool retro_serialize(void* data, size_t size) {
    return core.rom != nullptr && core.rom->serialize(static_cast<std::uint8_t*>(data), size);
}

RETRO_API bool retro_unserialize(const void* data, size_t size) {
    if (core.rom == nullptr) {
        return false;
    }
    const std::string refusal =
        core.rom->unserialize(core.frontend, static_cast<const std::uint8_t*>(data), size);
    if (!refusal.empty()) {
        core.frontend.log(RETRO_LOG_ERROR, refusal.c_str());
        return false;
    }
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
        return core.rom->saveMemory().data();
    case RETRO_MEMORY_SYSTEM_RAM:
        return core.rom->systemMemory();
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
        return core.rom->saveMemory().size();
    case RETRO_MEMORY_SYSTEM_RAM:
        return core.rom->systemMemorySize();
    default:
        return 0;
    }
}

} // extern "C"
