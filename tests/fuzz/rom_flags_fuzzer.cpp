// Reads a fuzzed kept-flags file as the program reads a rom's flag registers at its start. A file
// read as flags must be exactly the line that writing those flags gives (the digits in either
// case); anything else reads as damaged, with every flag 0.
#include "platform/rom_flags/rom_flags.h"
#include "tests/fuzz/private_dir.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

std::string wholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "kept flags: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = privateDirectory() + "/fuzzed.flags";
    static const std::string rewritten = privateDirectory() + "/rewritten.flags";
    writeWholeFile(path, data, size);
    std::uint8_t flags[keptFlagCount];
    std::fill(std::begin(flags), std::end(flags), 0x5A);
    const FlagsRead read = readRomFlags(path, flags);
    if (read == FlagsRead::missing) {
        fail("a file that exists read as missing");
    }
    if (read == FlagsRead::damaged) {
        if (std::any_of(std::begin(flags), std::end(flags),
                        [](std::uint8_t f) { return f != 0; })) {
            fail("a damaged file left flags that are not 0");
        }
        return 0;
    }
    if (!writeRomFlags(rewritten, flags)) {
        fail("the flags read could not be written back");
    }
    std::string lowered(reinterpret_cast<const char*>(data), size);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    if (wholeFile(rewritten) != lowered) {
        fail("a file read as flags is not the line that writing them gives");
    }
    return 0;
}
