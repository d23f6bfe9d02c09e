/*
 * Drives a libretro core from a test and records its answers. Calls go out through function
 * pointers looked up in the shared library; the core calls back into plain functions, which reach
 * the one live object through `current`. Construction claims `current`, looks the functions up,
 * registers the callbacks and only then starts the core; destruction runs the other way. During a
 * call the core reads the options and the pad state from the object's public fields, and its
 * pictures, sound and messages are appended to lists that the test reads afterwards.
 */
#include "tests/libretro/libretro_frontend.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <stdexcept>

namespace {

// The front end that the core's callbacks reach: they carry no context.
LibretroFrontend* current = nullptr;

// The core stays loaded for the whole test program: its functions are looked up once, and
// each front end starts it with retro_init and ends it with retro_deinit.
void* coreLibrary() {
    // The initialiser runs on the first call only, and the handle is never closed. If it throws,
    // the static stays uninitialised, so the next call tries dlopen again.
    static void* library = [] {
        void* handle = dlopen(TAVIK_LIBRETRO_CORE, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            throw std::runtime_error(std::string("dlopen: ") + dlerror());
        }
        return handle;
    }();
    return library;
}

// `Function` is deduced from the pointer passed in, so the pointer's declaration alone decides the
// signature; dlsym cannot check it against the core. A missing symbol throws here instead of
// crashing at the first call.
template <typename Function>
void find(Function*& function, const char* name) {
    function = reinterpret_cast<Function*>(dlsym(coreLibrary(), name));
    if (function == nullptr) {
        throw std::runtime_error(std::string("the core has no ") + name);
    }
}

bool environmentCall(unsigned command, void* data) {
    return current->environment(command, data);
}

// The level is dropped, text beyond 2047 characters is cut, and trailing newlines are removed so
// that tests can search plain lines.
void logLine(retro_log_level, const char* format, ...) {
    char text[2048];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::string line = text;
    while (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    current->logLines.push_back(line);
}

void videoRefresh(const void* data, unsigned width, unsigned height, size_t pitch) {
    LibretroFrontend::Frame frame;
    // A null picture means "repeat the previous one". Copying it keeps one entry in `frames` for
    // each video call, and needs an earlier picture to copy.
    if (data == nullptr) { // the last frame again
        current->frames.push_back(current->frames.back());
        return;
    }
    frame.width = width;
    frame.height = height;
    for (unsigned y = 0; y < height; ++y) {
        // The pitch counts bytes, so it is applied before the cast to pixels. With a width of 64
        // and a pitch of 512, row 1 starts at byte 512 but only its first 256 bytes are kept.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(data) + y * pitch);
        frame.pixels.insert(frame.pixels.end(), row, row + width);
    }
    current->frames.push_back(std::move(frame));
}

// Recorded as a batch of one, so both audio paths fill the same two lists.
void audioSample(std::int16_t left, std::int16_t right) {
    current->audio.push_back(left);
    current->audio.push_back(right);
    current->audioFrames.push_back(1);
}

// A frame is a left and a right sample: 3 frames append 6 values. Returning `frames` tells the
// core that all of them were taken.
size_t audioBatch(const std::int16_t* data, size_t frames) {
    current->audio.insert(current->audio.end(), data, data + 2 * frames);
    current->audioFrames.push_back(frames);
    return frames;
}

// Nothing to latch: inputState reads `padButtons` directly, so a change by the test counts from
// the next query.
void inputPoll() {}

std::int16_t inputState(unsigned port, unsigned device, unsigned, unsigned id) {
    if (port != 0 || device != RETRO_DEVICE_JOYPAD || id >= 16) {
        return 0;
    }
    // The shift binds before the mask. Right is id 7, so with only that button held 128 >> 7 & 1
    // gives 1.
    return static_cast<std::int16_t>(current->padButtons >> id & 1);
}

std::string text(const char* value) {
    return value != nullptr ? value : "";
}

} // namespace

LibretroFrontend::LibretroFrontend(Offer offered) : offer(offered) {
    // Checked before `current` is touched, so a refused second front end leaves the first one
    // working.
    if (current != nullptr) {
        throw std::logic_error("one libretro front end at a time");
    }
    // Must precede the registrations below, since the core may make environment calls from within
    // them.
    current = this;
    find(init_, "retro_init");
    find(deinit_, "retro_deinit");
    find(loadGame_, "retro_load_game");
    find(unloadGame_, "retro_unload_game");
    find(run_, "retro_run");
    find(apiVersion, "retro_api_version");
    find(getSystemInfo, "retro_get_system_info");
    find(getAvInfo, "retro_get_system_av_info");
    find(reset, "retro_reset");
    find(setPortDevice, "retro_set_controller_port_device");
    find(serializeSize, "retro_serialize_size");
    find(serialize, "retro_serialize");
    find(unserialize, "retro_unserialize");
    find(memoryData, "retro_get_memory_data");
    find(memorySize, "retro_get_memory_size");

    void (*setEnvironment)(retro_environment_t) = nullptr;
    void (*setVideo)(retro_video_refresh_t) = nullptr;
    void (*setSample)(retro_audio_sample_t) = nullptr;
    void (*setBatch)(retro_audio_sample_batch_t) = nullptr;
    void (*setPoll)(retro_input_poll_t) = nullptr;
    void (*setState)(retro_input_state_t) = nullptr;
    find(setEnvironment, "retro_set_environment");
    find(setVideo, "retro_set_video_refresh");
    find(setSample, "retro_set_audio_sample");
    find(setBatch, "retro_set_audio_sample_batch");
    find(setPoll, "retro_set_input_poll");
    find(setState, "retro_set_input_state");
    // In the order RetroArch calls them.
    setEnvironment(environmentCall);
    setVideo(videoRefresh);
    setSample(audioSample);
    setBatch(audioBatch);
    setPoll(inputPoll);
    setState(inputState);
    init_();
}

// `current` is cleared last because the core may still log or call back while it unloads and shuts
// down.
LibretroFrontend::~LibretroFrontend() {
    if (loaded_) {
        unloadGame_();
    }
    deinit_();
    current = nullptr;
}

// The rom is passed from memory, without a path. The result is kept so that the destructor unloads
// only a rom the core accepted.
bool LibretroFrontend::load(const std::vector<std::uint8_t>& rom) {
    retro_game_info game{};
    game.path = nullptr;
    game.data = rom.data();
    game.size = rom.size();
    loaded_ = loadGame_(&game);
    return loaded_;
}

void LibretroFrontend::run() {
    run_();
}

void LibretroFrontend::runFrames(int count) {
    for (int i = 0; i < count; ++i) {
        run_();
    }
}

// Does nothing until the core has registered a keyboard callback. The character and the modifiers
// are passed as 0.
void LibretroFrontend::keyboard(unsigned keycode, bool down) {
    if (keyboardCallback != nullptr) {
        keyboardCallback(down, keycode, 0, 0);
    }
}

void LibretroFrontend::setOption(const std::string& key, const std::string& value) {
    optionValues[key] = value;
    optionsUpdated = true;
}

// An empty vector means that the core refused to serialise.
std::vector<std::uint8_t> LibretroFrontend::saveState() {
    std::vector<std::uint8_t> state(serializeSize());
    if (!serialize(state.data(), state.size())) {
        state.clear();
    }
    return state;
}

bool LibretroFrontend::loadState(const std::vector<std::uint8_t>& state) {
    return unserialize(state.data(), state.size());
}

bool LibretroFrontend::environment(unsigned command, void* data) {
    switch (command) {
    case RETRO_ENVIRONMENT_GET_LOG_INTERFACE:
        static_cast<retro_log_callback*>(data)->log = logLine;
        return true;
    case RETRO_ENVIRONMENT_GET_MESSAGE_INTERFACE_VERSION:
        *static_cast<unsigned*>(data) = offer.messageVersion;
        return true;
    case RETRO_ENVIRONMENT_SET_MESSAGE_EXT:
        // Refusing leaves the core the plain message call, which is recorded with `extended`
        // false.
        if (offer.messageVersion == 0) {
            return false;
        }
        messages.push_back({text(static_cast<const retro_message_ext*>(data)->msg), true});
        return true;
    case RETRO_ENVIRONMENT_SET_MESSAGE:
        messages.push_back({text(static_cast<const retro_message*>(data)->msg), false});
        return true;
    case RETRO_ENVIRONMENT_GET_CORE_OPTIONS_VERSION:
        *static_cast<unsigned*>(data) = offer.coreOptionsVersion;
        return true;
    case RETRO_ENVIRONMENT_SET_CORE_OPTIONS_V2: {
        if (offer.coreOptionsVersion < 2) {
            return false;
        }
        const auto* declared = static_cast<const retro_core_options_v2*>(data);
        optionsV2 = true;
        // The category list may be null; otherwise a null key ends it, as it does the definitions
        // below.
        for (const retro_core_option_v2_category* c = declared->categories;
             c != nullptr && c->key != nullptr; ++c) {
            categories.push_back(c->key);
        }
        for (const retro_core_option_v2_definition* d = declared->definitions; d->key != nullptr;
             ++d) {
            Option option{d->key, text(d->category_key), text(d->default_value), {}};
            for (const retro_core_option_value* v = d->values; v->value != nullptr; ++v) {
                option.values.push_back(v->value);
            }
            options.push_back(option);
        }
        return true;
    }
    case RETRO_ENVIRONMENT_SET_VARIABLES: {
        // "Label; default|other|...".
        for (const auto* v = static_cast<const retro_variable*>(data); v->key != nullptr; ++v) {
            const std::string line = v->value;
            std::string rest = line.substr(line.find("; ") + 2);
            Option option{v->key, "", "", {}};
            std::size_t start = 0;
            while (true) {
                const std::size_t bar = rest.find('|', start);
                // For "off|on" the first pass takes "off" and moves to 4. The second finds no bar,
                // and the huge length is clamped to the end of the string, giving "on".
                option.values.push_back(rest.substr(start, bar - start));
                if (bar == std::string::npos) {
                    break;
                }
                start = bar + 1;
            }
            option.defaultValue = option.values.front();
            options.push_back(option);
        }
        return true;
    }
    case RETRO_ENVIRONMENT_GET_VARIABLE: {
        auto* variable = static_cast<retro_variable*>(data);
        // An option the test never set is reported as unavailable, even if the core declared a
        // default for it.
        const auto found = optionValues.find(variable->key);
        if (found == optionValues.end()) {
            return false;
        }
        // Points into the map's own string, so it holds only until that option is next changed.
        variable->value = found->second.c_str();
        return true;
    }
    case RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE:
        *static_cast<bool*>(data) = optionsUpdated;
        // Reading clears the flag, so one setOption is reported once.
        optionsUpdated = false;
        return true;
    case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT:
        pixelFormat = *static_cast<const retro_pixel_format*>(data);
        // videoRefresh reads 32-bit pixels, so other formats are refused, though still recorded.
        return pixelFormat == RETRO_PIXEL_FORMAT_XRGB8888;
    case RETRO_ENVIRONMENT_SET_GEOMETRY:
        geometries.push_back(*static_cast<const retro_game_geometry*>(data));
        return true;
    case RETRO_ENVIRONMENT_SET_ROTATION:
        // Recorded even when the offer then refuses the rotation.
        rotations.push_back(*static_cast<const unsigned*>(data));
        return offer.takesRotation;
    case RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK:
        keyboardCallback = static_cast<const retro_keyboard_callback*>(data)->callback;
        return true;
    case RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS:
        // A new set replaces the old one, and only the RetroPad entries of port 0 are kept.
        descriptors.clear();
        for (const auto* d = static_cast<const retro_input_descriptor*>(data);
             d->description != nullptr; ++d) {
            if (d->port == 0 && d->device == RETRO_DEVICE_JOYPAD) {
                descriptors.emplace_back(d->id, d->description);
            }
        }
        return true;
    case RETRO_ENVIRONMENT_SET_MEMORY_MAPS: {
        const auto* map = static_cast<const retro_memory_map*>(data);
        // Replaced on each call, so after a profile change the map is the latest one. The copied
        // descriptors still point at the core's memory.
        memoryMap.assign(map->descriptors, map->descriptors + map->num_descriptors);
        return true;
    }
    case RETRO_ENVIRONMENT_SET_CONTROLLER_INFO: {
        const auto* ports = static_cast<const retro_controller_info*>(data);
        // Only the first port's device types are kept; the other ports are merely counted, up to
        // the entry with null types.
        for (unsigned i = 0; i < ports[0].num_types; ++i) {
            portDevices.emplace_back(ports[0].types[i].desc, ports[0].types[i].id);
        }
        for (portCount = 0; ports[portCount].types != nullptr; ++portCount) {
        }
        return true;
    }
    case RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME:
        return true;
    default:
        return false;
    }
}
