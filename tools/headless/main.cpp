// tavik-headless: runs a rom on the emulation core without a window, for automated tests and
// rom authors.

#include "core/machine.h"
#include "core/rom.h"
#include "core/settings.h"
#include "tools/headless/arguments.h"
#include "tools/headless/host.h"
#include "tools/headless/output.h"
#include "tools/headless/runner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int exitSuccess = 0;
constexpr int exitFailure = 2;
constexpr int exitCritical = 3;

} // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    switch (parseArguments(argc, argv, options, error)) {
    case ParseResult::help:
        std::fputs(usageText, stdout);
        return exitSuccess;
    case ParseResult::version:
        std::printf("tavik-headless %s\n", TAVIK_VERSION);
        return exitSuccess;
    case ParseResult::invalid:
        std::fprintf(stderr, "tavik-headless: %s\nTry 'tavik-headless --help'.\n", error.c_str());
        return exitFailure;
    case ParseResult::run:
        break;
    }

    // Traces run to millions of lines: a large buffer keeps the writes from slowing the core.
    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);

    settings.registerDelay = options.registerDelay;
    resetMachine();
    loadRom(options.romPath.c_str());
    if (!appState.romLoaded) {
        return exitFailure; // the reason is already on stderr
    }
    for (const Poke& poke : options.pokes) {
        machine.memory[poke.address] = poke.value;
    }

    const RunResult result = runMachine(options);
    if (options.print) {
        printScreen(stdout);
    }
    if (options.print || options.trace) {
        std::printf("Steps: %llu, beeps: %llu\n", static_cast<unsigned long long>(result.steps),
                    static_cast<unsigned long long>(result.beeps));
    }
    if (!options.screenPath.empty() && !writeScreenImage(options.screenPath.c_str())) {
        std::fprintf(stderr, "tavik-headless: cannot write %s: %s\n", options.screenPath.c_str(),
                     std::strerror(errno));
        return exitFailure;
    }
    if (result.halted) {
        std::printf("%s\n", shownMessage());
        return exitCritical;
    }
    return exitSuccess;
}
