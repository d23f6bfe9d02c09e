// Runs a fuzzed rom on the core as the program's main loop does, with a fuzzed schedule of held
// keys and one of several register delays.
//
// Input: byte 0 picks the register delay, byte 1 the number of key holds (0-8), then three bytes
// per hold (key in the low nibble, first pass / 80, length / 8); the rest is the rom, written to
// a file and loaded through loadRom.
#include "core/cpu.h"
#include "core/machine.h"
#include "core/random.h"
#include "core/rom.h"
#include "core/settings.h"
#include "core/timers.h"
#include "tests/fuzz/private_dir.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int passLimit = 20'000;
constexpr std::int32_t registerDelays[] = {0, 1, 7, Settings::defaultRegisterDelay, 255, 5000};
constexpr std::size_t maxHolds = 8;

struct Hold {
    int key;
    int from; // first pass held, counted from 1
    int to;   // last pass held
};

void applyHolds(const std::vector<Hold>& holds, int pass) {
    for (std::uint8_t& key : machine.keys) {
        key = 0;
    }
    for (const Hold& hold : holds) {
        if (pass >= hold.from && pass <= hold.to) {
            machine.keys[hold.key] = 1;
        }
    }
}

// Everything the core keeps between runs goes back to the start of the program, so that each
// input runs alone and the same way every time.
void startFresh(std::int32_t registerDelay) {
    machine = Machine{};
    appState.stopRequested = false;
    appState.exitRequested = false;
    appState.haltedOnError = false;
    appState.romLoaded = false;
    settings = Settings{};
    settings.registerDelay = registerDelay;
    stepCounter = 0;
    resetMachine();
    seedRandom(1);
}

// One pass of the program's emulation loop: the step, the timer divider, the keys.
void runPasses(const std::vector<Hold>& holds) {
    for (int pass = 1; pass <= passLimit && !appState.haltedOnError; ++pass) {
        stepInstruction();
        runTimerDivider();
        applyHolds(holds, pass);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::int32_t delay = registerDelays[data[0] % std::size(registerDelays)];
    const std::size_t holdCount = data[1] % (maxHolds + 1);
    std::size_t offset = 2;
    std::vector<Hold> holds;
    for (std::size_t i = 0; i < holdCount && offset + 3 <= size; ++i, offset += 3) {
        const int from = data[offset + 1] * 80 + 1;
        holds.push_back({data[offset] & 0xF, from, from + data[offset + 2] * 8});
    }

    static const std::string romPath = privateDirectory() + "/fuzz.ch8";
    writeWholeFile(romPath, data + offset, size - offset);
    startFresh(delay);
    loadRom(romPath.c_str());
    if (appState.romLoaded) {
        runPasses(holds);
    }
    return 0;
}
