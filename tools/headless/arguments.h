#pragma once

#include "core/profile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A keypad key held from one step to another, both inclusive; steps are counted from 1.
struct KeyHold {
    std::uint8_t key = 0;
    std::uint64_t from = 0;
    std::uint64_t to = 0;
};

// A byte written into memory after the rom is loaded and before the first step.
struct Poke {
    std::uint16_t address = 0;
    std::uint8_t value = 0;
};

struct Options {
    static constexpr std::uint64_t defaultSteps = 10'000'000;

    std::uint64_t steps = defaultSteps;
    std::int32_t registerDelay = 20;
    Profile profile = defaultProfile;
    bool realTime = false;
    // The random generator's seed; without one the clock's, as the program takes it.
    std::optional<std::uint32_t> seed;
    // Print the rom's disassembly instead of running it.
    bool disassemble = false;
    // Print what the rom is and how Automatic plays it instead of running it.
    bool info = false;
    // Instructions per frame in real time; 0 takes the profile's default.
    std::int32_t instructionsPerFrame = 0;
    // With real time, stop after this many frames too (frames the vblank wait cut short
    // included); 0 runs frames up to the step limit alone.
    std::uint64_t frames = 0;
    std::vector<KeyHold> keys;
    std::vector<Poke> pokes;
    bool print = false;
    bool trace = false;
    std::string screenPath;
    // A save state to start from instead of the rom's start, and one to write at the end.
    std::string loadStatePath;
    std::string saveStatePath;
    // The run's sound as a WAV file.
    std::string audioPath;
    // The run's display as an animated PNG, its sound as a WAV file beside it.
    std::string recordPath;
    std::string romPath;
};

enum class ParseResult { run, help, version, invalid };

// Reads the command line into `options`. On `invalid`, `error` says what is wrong.
ParseResult parseArguments(int argc, const char* const* argv, Options& options, std::string& error);

// The refusal of the first of `pokes` outside the memory of `profile`; empty when all fall inside.
// Without --load-state the parser checks them against the command line's profile; with one, the
// state's profile rules and the runner checks them once it is loaded.
std::string pokeOutsideMemory(const std::vector<Poke>& pokes, Profile profile);

// The WAV file beside a recording at `path` (--record): its name with the extension ".wav" for
// its own.
std::string recordingSoundPath(const std::string& path);

// The text that --help prints: the usage, the profile names among it.
std::string usageText();
