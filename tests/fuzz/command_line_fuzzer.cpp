// Feeds a fuzzed command line to tavik's parser.
#include "shell/app/command_line.h"
#include "tests/fuzz/argument_list.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

void failCheck(const char* what) {
    std::fprintf(stderr, "command line: %s\n", what);
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // argv() hands out pointers into the words held here, so the list has to stay alive while the
    // parser reads them.
    const ArgumentList arguments("tavik", data, size);
    CommandLine commandLine;
    std::string error;
    const CommandLineResult result =
        parseCommandLine(arguments.argc(), arguments.argv(), &commandLine, &error);
    // The other results are not looked at: for them the parse only has to return.
    if (result == CommandLineResult::Invalid && error.empty()) {
        failCheck("tavik refused without a reason");
    }
    return 0;
}
