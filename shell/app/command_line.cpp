/*
 * Turns the argument list into a CommandLine in one pass from left to right, and builds the help
 * text. Each argument is tried against the options in turn, and what is no option becomes the
 * rom's path. The helpers turn an option's value into a choice or into nothing, and nothing ends
 * the parse with a message. Settings given here go into the overrides, so the caller can tell them
 * from defaults.
 */
#include "shell/app/command_line.h"

#include "core/profile.h"

#include <optional>
#include <string_view>

namespace {

// Names Automatic wherever the command line takes a profile or a count.
constexpr std::string_view automaticName = "auto";

// The timing that --timing names, as its own options --classic and --realtime name them.
std::optional<TimingChoice> timingFromName(std::string_view name) {
    // Automatic is a choice of its own, distinct from the empty result, which means the name is
    // unknown.
    if (name == automaticName) {
        return automaticTiming;
    }
    if (name == "classic" || name == "realtime") {
        return TimingChoice(name == "classic" ? Timing::classic : Timing::realTime);
    }
    return std::nullopt;
}

// Lists the names for the error message in table order. Each is followed by a comma, and the
// automatic name closes the list, so no comma is left hanging.
std::string profileNames() {
    std::string names;
    for (const ProfileInfo& info : profiles) {
        names += std::string(info.name) + ", ";
    }
    return names + std::string(automaticName);
}

// An option that takes a value: "--name VALUE" or "--name=VALUE". Sets `value` and moves `i` past
// what it took; false when `argument` is not this option. A missing value is an empty one.
bool optionValue(std::string_view option, std::string_view argument, int argc,
                 const char* const* argv, int& i, std::string_view& value) {
    if (argument == option) {
        // Advancing the caller's index keeps the loop from reading the value again as an argument.
        // The next argument is taken whatever it looks like: "--ipf --windowed" makes "--windowed"
        // the value, which is then refused as a count.
        value = i + 1 < argc ? std::string_view(argv[++i]) : std::string_view();
        return true;
    }
    // The length test comes first so that the index of '=' exists. For "--ipf=20" the '=' is at 5
    // and the value starts at 6; "--ipf=" gives an empty value.
    if (argument.size() > option.size() && argument.starts_with(option) &&
        argument[option.size()] == '=') {
        value = argument.substr(option.size() + 1);
        return true;
    }
    return false;
}

} // namespace

CommandLineResult parseCommandLine(int argc, const char* const* argv, CommandLine* commandLine,
                                   std::string* error) {
    *commandLine = CommandLine{};
    // Kept apart from the path, since an empty argument is a rom given with an empty path.
    bool romGiven = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A lone "-" is too short to be an option and is taken as a rom path. After "--"
        // everything is, so a rom named "-x.ch8" can be given.
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        std::string_view value;
        if (isOption && argument == "--") {
            optionsEnded = true;
        } else if (isOption && (argument == "--help" || argument == "-h")) {
            // Returns at once, so what follows is not checked: "--help --bogus" shows the help,
            // while "--bogus --help" is invalid.
            return CommandLineResult::Help;
        } else if (isOption && argument == "--version") {
            return CommandLineResult::Version;
        } else if (isOption && argument == "--windowed") {
            commandLine->windowed = true;
        } else if (isOption && argument == "--realtime") {
            // This option, --classic and --timing write the same field, so the last one given
            // wins.
            commandLine->overrides.timing = Timing::realTime;
        } else if (isOption && argument == "--classic") {
            commandLine->overrides.timing = Timing::classic;
        } else if (isOption && optionValue("--timing", argument, argc, argv, i, value)) {
            const std::optional<TimingChoice> timing = timingFromName(value);
            if (!timing) {
                *error = "--timing takes classic, realtime or " + std::string(automaticName) +
                         ", found '" + std::string(value) + "'";
                return CommandLineResult::Invalid;
            }
            commandLine->overrides.timing = *timing;
        } else if (isOption && optionValue("--profile", argument, argc, argv, i, value)) {
            const std::optional<ProfileChoice> choice = profileChoiceFromText(value, automaticName);
            if (!choice) {
                *error = "unknown profile '" + std::string(value) + "'; the profiles are " +
                         profileNames();
                return CommandLineResult::Invalid;
            }
            commandLine->overrides.profile = *choice;
        } else if (isOption && optionValue("--ipf", argument, argc, argv, i, value)) {
            const std::optional<std::int32_t> count = instructionsPerFrameFromText(value);
            // The automatic name yields no count yet is valid, so only another unreadable value is
            // an error. The empty count is then stored, and "--ipf 20 --ipf auto" ends with no
            // number.
            if (!count && value != automaticName) {
                *error = "--ipf takes a number from " + std::to_string(minInstructionsPerFrame) +
                         " to " + std::to_string(maxInstructionsPerFrame) + " or " +
                         std::string(automaticName) + ", found '" + std::string(value) + "'";
                return CommandLineResult::Invalid;
            }
            commandLine->overrides.instructionsPerFrame = count;
        } else if (isOption) {
            *error = "unknown option '" + std::string(argument) + "'";
            return CommandLineResult::Invalid;
        } else if (romGiven) {
            *error = "only one rom can be given, found '" + commandLine->romPath + "' and '" +
                     std::string(argument) + "'";
            return CommandLineResult::Invalid;
        } else {
            commandLine->romPath = argument;
            romGiven = true;
        }
    }
    // Checked after the loop, so an empty path followed by a second rom is reported as two roms.
    if (romGiven && commandLine->romPath.empty()) {
        *error = "the rom's path is empty";
        return CommandLineResult::Invalid;
    }
    return CommandLineResult::Run;
}

std::string usageText(const char* programName) {
    std::string text =
        std::string("Usage: ") + programName +
        " [--profile NAME] [--realtime | --classic | --timing NAME] [--ipf N] [--windowed] [ROM]\n";
    text += "A CHIP-8, SUPER-CHIP and XO-CHIP emulator. Without a ROM it starts in its menu; a\n"
            "ROM given here starts at once, as the menu's \"Load rom\" would start it. A profile,\n"
            "timing or instructions per frame given here holds for this run and is not stored.\n"
            "\n"
            "  --profile NAME  run roms as this CHIP-8 variant (the names are below; auto is the\n"
            "                  default)\n"
            "  --realtime      60 frames a second, N instructions and one timer tick in each\n"
            "  --classic       the timers tick once every register delay's instructions\n"
            "  --timing NAME   classic, realtime, or auto (the default): real time for a rom\n"
            "                  the rom database knows, classic for any other\n"
            "  --ipf N         instructions per frame in real time, 1 to 10000, or auto\n"
            "  --windowed      run in a window (where it last was, else 1024 x 768)\n"
            "  --help          show this text and exit\n"
            "  --version       show the version and exit\n"
            "\n"
            "Profiles:\n";
    for (const ProfileInfo& info : profiles) {
        std::string name(info.name);
        // Pads or cuts each name to 14 characters. With two spaces on either side, descriptions
        // start after 18 columns, as in the fixed lines around them.
        name.resize(14, ' ');
        text += "  " + name + "  " + std::string(info.displayName) + "\n";
    }
    text += "  auto            the rom database's profile for each rom, else the fallback one\n";
    return text;
}
