// Feeds a fuzzed command line to tavik-headless's parser, and checks what its main relies on
// when the parser says run: a rom to load, pokes inside the profile's memory and holds of one of
// the 16 keys over a real range of steps.
#include "tests/fuzz/argument_list.h"
#include "tools/headless/arguments.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

void failCheck(const char* what) {
    std::fprintf(stderr, "tavik-headless command line: %s\n", what);
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ArgumentList arguments("tavik-headless", data, size);
    Options options;
    std::string error;
    const ParseResult result = parseArguments(arguments.argc(), arguments.argv(), options, error);
    if (result == ParseResult::invalid && error.empty()) {
        failCheck("refused without a reason");
    }
    if (result != ParseResult::run) {
        return 0;
    }
    if (options.romPath.empty()) {
        failCheck("runs without a rom");
    }
    if (options.registerDelay < 0) {
        failCheck("takes a negative delay");
    }
    // A loaded state brings its own profile, whose memory the runner checks the pokes against.
    for (const Poke& poke : options.pokes) {
        if (options.loadStatePath.empty() &&
            poke.address >= profileInfo(options.profile).memorySize) {
            failCheck("pokes outside memory");
        }
    }
    for (const KeyHold& hold : options.keys) {
        if (hold.key >= 16 || hold.from < 1 || hold.to < hold.from) {
            failCheck("holds an impossible key");
        }
    }
    return 0;
}
