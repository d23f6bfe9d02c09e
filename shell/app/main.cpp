#include "shell/app/application.h"
#include "shell/app/command_line.h"
#include "shell/app/program.h"

#include <cstdio>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    CommandLine commandLine;
    std::string error;
    switch (parseCommandLine(argc, argv, &commandLine, &error)) {
    case CommandLineResult::Help:
        std::fputs(usageText("tavik").c_str(), stdout);
        return exitSuccess;
    case CommandLineResult::Version:
        std::printf("tavik %s\n", TAVIK_VERSION);
        return exitSuccess;
    case CommandLineResult::Invalid:
        std::fprintf(stderr, "tavik: %s\nTry 'tavik --help' for more information.\n",
                     error.c_str());
        return exitBadArguments;
    case CommandLineResult::Run:
        break;
    }
    const auto program = std::make_unique<Program>();
    return runApplication(*program, commandLine);
}
