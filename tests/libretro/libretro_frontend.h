#pragma once

#include <cstdint>
#include <libretro.h>
#include <map>
#include <string>
#include <vector>

// A small libretro front end for the tests: it loads the built core with dlopen, answers the
// environment calls the core makes, and keeps what the core handed over (every picture, the
// sound, the messages, the options, the descriptors). The libretro callbacks carry no context,
// so one front end exists at a time; it unloads the core's rom and deinitialises it when it
// goes.
class LibretroFrontend {
  public:
    // What the front end offers the core, set before start().
    struct Offer {
        unsigned messageVersion = 1;     // 0: no extended message call
        unsigned coreOptionsVersion = 2; // 0: plain variables only
        bool takesRotation = true;
    };

    explicit LibretroFrontend(Offer offer);
    LibretroFrontend() : LibretroFrontend(Offer{}) {}
    ~LibretroFrontend();
    LibretroFrontend(const LibretroFrontend&) = delete;
    LibretroFrontend& operator=(const LibretroFrontend&) = delete;

    // Loads `rom` into the core; what retro_load_game returns.
    bool load(const std::vector<std::uint8_t>& rom);

    // One retro_run.
    void run();
    void runFrames(int count);

    // A key of the keyboard goes down or up (RETROK_ code), through the core's callback.
    void keyboard(unsigned keycode, bool down);

    // The RetroPad's buttons held on port 0, button b (RETRO_DEVICE_ID_JOYPAD_*) in bit b.
    std::uint16_t padButtons = 0;

    // Sets option `key` to `value` and marks the options updated for the next run.
    void setOption(const std::string& key, const std::string& value);

    struct Frame {
        unsigned width = 0;
        unsigned height = 0;
        std::vector<std::uint32_t> pixels; // row by row, without the pitch's padding
        friend bool operator==(const Frame&, const Frame&) = default;
    };
    struct Message {
        std::string text;
        bool extended = false;
    };
    struct Option {
        std::string key;
        std::string category;
        std::string defaultValue;
        std::vector<std::string> values;
    };

    // What the core handed over.
    std::vector<Frame> frames;
    std::vector<std::int16_t> audio;      // every sample, left and right in turn
    std::vector<std::size_t> audioFrames; // the sample frames of each batch
    std::vector<Message> messages;
    std::vector<std::string> logLines;
    std::vector<Option> options; // as declared, in either interface
    std::vector<std::string> categories;
    bool optionsV2 = false;
    std::vector<retro_game_geometry> geometries;
    std::vector<unsigned> rotations;
    std::vector<std::pair<unsigned, std::string>> descriptors; // button and what it does
    std::vector<retro_memory_descriptor> memoryMap;
    std::vector<std::pair<std::string, unsigned>> portDevices; // port 1's, by name and type
    unsigned portCount = 0;
    int pixelFormat = -1;
    retro_keyboard_event_t keyboardCallback = nullptr;

    // The core's functions.
    unsigned (*apiVersion)() = nullptr;
    void (*getSystemInfo)(retro_system_info*) = nullptr;
    void (*getAvInfo)(retro_system_av_info*) = nullptr;
    void (*reset)() = nullptr;
    void (*setPortDevice)(unsigned, unsigned) = nullptr;
    size_t (*serializeSize)() = nullptr;
    bool (*serialize)(void*, size_t) = nullptr;
    bool (*unserialize)(const void*, size_t) = nullptr;
    void* (*memoryData)(unsigned) = nullptr;
    size_t (*memorySize)(unsigned) = nullptr;

    // The core's state as retro_serialize writes it.
    std::vector<std::uint8_t> saveState();
    bool loadState(const std::vector<std::uint8_t>& state);

    // Answers one environment call; false for those it does not know.
    bool environment(unsigned command, void* data);

    std::map<std::string, std::string> optionValues;
    bool optionsUpdated = false;
    Offer offer;

  private:
    void* library_ = nullptr;
    bool loaded_ = false;
    void (*init_)() = nullptr;
    void (*deinit_)() = nullptr;
    bool (*loadGame_)(const retro_game_info*) = nullptr;
    void (*unloadGame_)() = nullptr;
    void (*run_)() = nullptr;
};
