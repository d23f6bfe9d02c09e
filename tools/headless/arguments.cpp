/*
 * Turns the command line into Options in one pass from left to right, then checks the choices that
 * depend on one another. Numbers, key holds and pokes go through small readers that return false
 * on bad text, which the parser turns into an error naming the value and the option. The first
 * mistake ends the parse with `options` partly filled, so its contents count only when the result
 * is `run`.
 */
#include "tools/headless/arguments.h"

#include "core/frame.h"

#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>

namespace {

// Step numbers stay far below 2^64 so that "the step after TO" can never wrap around.
constexpr std::uint64_t maxStep = std::numeric_limits<std::int64_t>::max();

// Reads a whole unsigned number not above `max`: decimal, or hexadecimal after "0x" when
// `allowHex` is set. Signs, spaces and trailing characters are refused.
bool readNumber(std::string_view text, std::uint64_t max, bool allowHex, std::uint64_t& value) {
    unsigned base = 10;
    // The prefix counts only with something after it: "0x" alone stays decimal and is refused at
    // the x.
    if (allowHex && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // A missing number would otherwise pass as 0, such as the start step in "5:-9".
    if (text.empty()) {
        return false;
    }
    value = 0;
    for (const char c : text) {
        unsigned digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return false;
        }
        // Tested before multiplying, so the product can neither pass `max` nor wrap. With `max`
        // 255, "0x100" has reached 16 at its last digit, and 16 > (255 - 0) / 16 = 15 refuses it.
        // The subtraction needs `max` to be no smaller than a single digit, so 15 is the least
        // limit that works for hexadecimal.
        if (digit >= base || value > (max - digit) / base) {
            return false;
        }
        value = value * base + digit;
    }
    return true;
}

// K:FROM-TO, K one hexadecimal digit.
bool readKeyHold(std::string_view text, KeyHold& hold) {
    // The search starts behind the key and the colon: in "A:10-20" the dash is at 4, which leaves
    // "10" and "20" as the steps. For text too short to hold them it finds nothing, and the size
    // test below comes first so that text[1] is not read out of range.
    const auto dash = text.find('-', 2);
    std::uint64_t key = 0, from = 0, to = 0;
    // The added "0x" lets readNumber take the one key character as hexadecimal, giving 0 to 15, an
    // index that fits the 16 keys. A start of 0 is refused because steps count from 1; equal steps
    // are allowed and hold the key for one step.
    if (text.size() < 2 || text[1] != ':' || dash == std::string_view::npos ||
        !readNumber(std::string("0x") + text[0], 15, true, key) ||
        !readNumber(text.substr(2, dash - 2), maxStep, false, from) ||
        !readNumber(text.substr(dash + 1), maxStep, false, to) || from == 0 || to < from) {
        return false;
    }
    hold = {static_cast<std::uint8_t>(key), from, to};
    return true;
}

// ADDR=BYTE, each decimal or 0x-hexadecimal.
bool readPoke(std::string_view text, Poke& poke) {
    // Splits at the first equals sign, so a second one lands in the value and is refused there.
    // The limits 0xFFFF and 0xFF make the narrowing casts below lossless.
    const auto equals = text.find('=');
    std::uint64_t address = 0, value = 0;
    if (equals == std::string_view::npos ||
        !readNumber(text.substr(0, equals), 0xFFFF, true, address) ||
        !readNumber(text.substr(equals + 1), 0xFF, true, value)) {
        return false;
    }
    poke = {static_cast<std::uint16_t>(address), static_cast<std::uint8_t>(value)};
    return true;
}

} // namespace

std::string pokeOutsideMemory(const std::vector<Poke>& pokes, Profile profile) {
    // A poke reaches the memory of the profile that runs, 4 KiB or XO-CHIP's 64 KiB.
    for (const Poke& poke : pokes) {
        // The size is the first address outside: with 4 KiB, 0xFFF passes and 0x1000 is refused.
        if (poke.address >= profileInfo(profile).memorySize) {
            char text[96];
            std::snprintf(text, sizeof text, "--poke address 0x%X lies outside the memory of %s",
                          static_cast<unsigned>(poke.address),
                          std::string(profileInfo(profile).name).c_str());
            return text;
        }
    }
    return {};
}

ParseResult parseArguments(int argc, const char* const* argv, Options& options,
                           std::string& error) {
    bool optionsEnded = false;
    // The register delay has a nonzero default, so its value cannot tell whether --delay was
    // given; the check against --realtime needs this flag.
    bool delayGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.empty()) {
            // Taken as the rom it would be replaced unseen by a later one, or name no file.
            error = "an empty argument names no ROM";
            return ParseResult::invalid;
        }
        // A lone "-" and, after "--", names that begin with a dash are taken as the ROM path.
        if (optionsEnded || argument[0] != '-' || argument == "-") {
            if (!options.romPath.empty()) {
                error = "only one ROM may be given";
                return ParseResult::invalid;
            }
            options.romPath = argument;
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help") {
            // Returns at once: later arguments are not looked at, and no ROM is needed, but a
            // mistake further left has already ended the parse.
            return ParseResult::help;
        } else if (argument == "--version") {
            return ParseResult::version;
        } else if (argument == "--print") {
            options.print = true;
        } else if (argument == "--trace") {
            options.trace = true;
        } else if (argument == "--realtime") {
            options.realTime = true;
        } else if (argument == "--disassemble") {
            options.disassemble = true;
        } else if (argument == "--info") {
            options.info = true;
        } else if (argument == "--steps" || argument == "--delay" || argument == "--key" ||
                   argument == "--poke" || argument == "--screen" || argument == "--profile" ||
                   argument == "--ipf" || argument == "--seed" || argument == "--frames" ||
                   argument == "--load-state" || argument == "--save-state" ||
                   argument == "--audio" || argument == "--record") {
            if (i + 1 == argc) {
                error = std::string(argument) + " needs a value";
                return ParseResult::invalid;
            }
            // The next argument is the value whatever it looks like: "--steps --print" tries to
            // read "--print" as a number and fails. When an option is repeated the last value
            // wins, except for --key and --poke, which add up.
            const std::string_view value = argv[++i];
            std::uint64_t number = 0;
            KeyHold hold;
            Poke poke;
            bool valid = true;
            if (argument == "--steps") {
                valid = readNumber(value, maxStep, false, number);
                options.steps = number;
            } else if (argument == "--delay") {
                valid = readNumber(value, std::numeric_limits<std::int32_t>::max(), false, number);
                options.registerDelay = static_cast<std::int32_t>(number);
                delayGiven = true;
            } else if (argument == "--key") {
                valid = readKeyHold(value, hold);
                options.keys.push_back(hold);
            } else if (argument == "--poke") {
                valid = readPoke(value, poke);
                options.pokes.push_back(poke);
            } else if (argument == "--profile") {
                const std::optional<Profile> profile = profileFromName(value);
                valid = profile.has_value();
                options.profile = profile.value_or(defaultProfile);
            } else if (argument == "--seed") {
                valid = readNumber(value, std::numeric_limits<std::uint32_t>::max(), true, number);
                options.seed = static_cast<std::uint32_t>(number);
            } else if (argument == "--ipf") {
                valid = readNumber(value, maxInstructionsPerFrame, false, number) &&
                        number >= minInstructionsPerFrame;
                options.instructionsPerFrame = static_cast<std::int32_t>(number);
            } else if (argument == "--frames") {
                // Zero is refused because Options uses it for no frame limit, and the --realtime
                // check below takes it as not given.
                valid = readNumber(value, maxStep, false, number) && number >= 1;
                options.frames = number;
            } else if (argument == "--audio") {
                valid = !value.empty();
                options.audioPath = value;
            } else if (argument == "--record") {
                // The sound goes beside the picture, under the name with ".wav": a picture's
                // name that is already that would be written over.
                valid = !value.empty() && recordingSoundPath(std::string(value)) != value;
                options.recordPath = value;
            } else {
                // Serves --screen, --load-state and --save-state. An option added to the list
                // above without a branch of its own would end up here and set the path of the
                // saved state.
                valid = !value.empty();
                std::string& path = argument == "--screen"       ? options.screenPath
                                    : argument == "--load-state" ? options.loadStatePath
                                                                 : options.saveStatePath;
                path = value;
            }
            if (!valid) {
                error = "invalid value '" + std::string(value) + "' for " + std::string(argument);
                return ParseResult::invalid;
            }
        } else {
            error = "unknown option '" + std::string(argument) + "'";
            return ParseResult::invalid;
        }
    }
    if (options.romPath.empty()) {
        error = "no ROM given";
        return ParseResult::invalid;
    }
    // Checked after the loop, so that a --profile standing behind a --poke still decides the
    // memory size.
    if (options.loadStatePath.empty()) {
        error = pokeOutsideMemory(options.pokes, options.profile);
        if (!error.empty()) {
            return ParseResult::invalid;
        }
    }
    // Each timing has its own way of ticking the timers: one that does not apply is a mistake.
    if (options.instructionsPerFrame != 0 && !options.realTime) {
        error = "--ipf needs --realtime";
        return ParseResult::invalid;
    }
    if (options.frames != 0 && !options.realTime) {
        error = "--frames needs --realtime";
        return ParseResult::invalid;
    }
    if (delayGiven && options.realTime) {
        error = "--delay applies to classic timing only; with --realtime give --ipf";
        return ParseResult::invalid;
    }
    return ParseResult::run;
}

// Replaces the last extension or adds one: "run.png" and "run" both give "run.wav". A path already
// ending in ".wav" comes back unchanged, which is how the parser detects the clash.
std::string recordingSoundPath(const std::string& path) {
    return std::filesystem::path(path).replace_extension(".wav").string();
}
