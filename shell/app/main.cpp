#include "shell/app/application.h"
#include "shell/app/command_line.h"
#include "shell/app/program.h"

#include <cstdio>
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
    // What the program keeps while it runs, on the main thread's stack for as long as it runs:
    // a quarter of a megabyte, which the heap would hold with more memory around it.
    Program program;
    return runApplication(program, commandLine);
}
