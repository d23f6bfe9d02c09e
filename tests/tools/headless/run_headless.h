#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What one run of tavik-headless left behind.
struct HeadlessRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs tavik-headless with `arguments` and waits for it. Its standard output goes to
// `outputPath` when one is given (`out` then stays empty), otherwise into `out`.
HeadlessRun runHeadless(const std::vector<std::string>& arguments,
                        const char* outputPath = nullptr);

// A path in this test program's own temporary folder, removed when the program ends.
std::string temporaryPath(const std::string& name);

// Writes `bytes` as a rom file in the temporary folder and returns its path.
std::string writeRom(const std::string& name, const std::vector<std::uint8_t>& bytes);

// The text split at line ends, without them.
std::vector<std::string> splitLines(const std::string& text);
