/*
 * Reads the arguments left to right into a CommandLine, where help, version or the first error
 * ends the reading at once, and words the usage text.
 */
#include "shell/command_line.h"

#include <string_view>

CommandLineResult parseCommandLine(int argc, const char* const* argv, CommandLine* commandLine,
                                   std::string* error) {
    *commandLine = CommandLine{};
    // Kept apart from romPath, because an empty argument counts as a rom too: "" followed by
    // "a.ch8" is refused as a second one.
    bool romGiven = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A lone "-" is too short for an option and becomes the rom's path, as does "--help" once
        // "--" has come before it.
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (isOption && argument == "--") {
            optionsEnded = true;
        } else if (isOption && (argument == "--help" || argument == "-h")) {
            // Later arguments go unread: "--help --bad" gives Help, but "--bad --help" gives
            // Invalid.
            return CommandLineResult::Help;
        } else if (isOption && argument == "--version") {
            return CommandLineResult::Version;
        } else if (isOption && argument == "--windowed") {
            commandLine->windowed = true;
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
    // Without this check an empty path would look the same as no rom.
    if (romGiven && commandLine->romPath.empty()) {
        *error = "the rom's path is empty";
        return CommandLineResult::Invalid;
    }
    return CommandLineResult::Run;
}

std::string usageText(const char* programName) {
    return std::string("Usage: ") + programName +
           " [--windowed] [ROM]\n"
           "A CHIP-8 and SUPER-CHIP emulator. Without a ROM it starts in its menu; a ROM given\n"
           "here starts at once, as the menu's \"Load rom\" would start it.\n"
           "\n"
           "  --windowed  run in a 1024 x 768 window instead of the whole screen\n"
           "  --help      show this text and exit\n"
           "  --version   show the version and exit\n";
}
