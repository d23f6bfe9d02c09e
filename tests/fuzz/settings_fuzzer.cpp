// Reads a fuzzed settings file through the real start-up path: the file is written where the
// registry looks for Software\Brannick\Tavik and loadSettings reads it.
#include "shell/app/program.h"
#include "shell/settings/settings_store.h"
#include "tests/fuzz/private_dir.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeWholeFile(privateSettingsFile(), data, size);
    // Each input on a program of its own, as the start-up finds it.
    const auto ownProgram = std::make_unique<Program>();
    Program& program = *ownProgram;
    loadSettings(program);
    // A negative delay would stop the timers for good; whatever the file holds, it never loads.
    if (program.settings.registerDelay < 0) {
        std::fprintf(stderr, "loadSettings took the register delay %d\n",
                     program.settings.registerDelay);
        std::abort();
    }
    return 0;
}
