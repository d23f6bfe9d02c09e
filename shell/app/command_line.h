#pragma once

#include "shell/settings/play_settings.h"

#include <string>

// Tavik's small command line: tavik [--profile NAME] [--realtime | --classic | --timing NAME]
// [--ipf N] [--windowed] [ROM], --help, --version. Empty, it changes nothing: the program
// starts in the menu, full screen, with the stored settings.

struct CommandLine {
    bool windowed = false; // a window (its stored place, else 1024 x 768), not the whole screen
    std::string romPath;   // started as "Load rom" would start it; empty for none
    // The timing, instructions per frame and profile for this run, never stored.
    PlayOverrides overrides;
};

enum class CommandLineResult { Run, Help, Version, Invalid };

// Reads argv[1..argc-1] into `commandLine`. On Invalid, `error` says what was wrong.
CommandLineResult parseCommandLine(int argc, const char* const* argv, CommandLine* commandLine,
                                   std::string* error);

// The text of --help, for the program called `programName`.
std::string usageText(const char* programName);
