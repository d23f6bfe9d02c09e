// Instructions a second of the core on a rom file, measured the way the speed yardstick measures
// its baseline: whole frames of IPF instructions, the timers ticking once a frame, timed until
// both a minimum of seconds and of steps have passed (or a maximum of seconds).
//   tavik_rom_throughput ROM [MIN_STEPS] [MIN_SECONDS] [IPF] [MAX_SECONDS] [step]
// With "step" only the first way runs (for callgrind, which then counts only the timed loop).
// Prints one line per way of running, both with the timers ticking once a frame as the
// yardstick ticks its timers: the core's batches of instructions with the timer divider; and
// the emulation passes as the headless runner runs them, with the none host's key refresh.
#include "core/emulation_pass.h"
#include "core/none_host.h"
#include "core/rom.h"
#include "platform/rom_file/rom_file.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Limits {
    long long minSteps = 100'000'000;
    double minSeconds = 2.0;
    int ipf = 1000;
    double maxSeconds = 4.0;
};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <typename Frame>
double measure(const char* name, const Limits& limits, Machine& machine, Frame frame) {
    // The clock is read once per 16 frames' worth of instructions, whatever the batches' length:
    // a batch ends at every present in classic timing, a few instructions apart on a rom that
    // draws, and a reading after each would take a good part of the time measured.
    const long long stepsBetweenReadings = 16LL * limits.ipf;
    long long steps = 0;
    long long nextReading = stepsBetweenReadings;
    double elapsed = 0;
    CALLGRIND_ZERO_STATS;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        // A batch may end early (a present ends one); the divider ticks by the count, so the
        // timers still tick once every IPF instructions.
        steps += frame(machine, limits.ipf);
        if (steps >= nextReading) {
            nextReading = steps + stepsBetweenReadings;
            elapsed = secondsSince(start);
            if (elapsed >= limits.minSeconds &&
                (steps >= limits.minSteps ||
                 (limits.maxSeconds > 0 && elapsed >= limits.maxSeconds))) {
                break;
            }
        }
    }
    CALLGRIND_DUMP_STATS_AT(name);
    const double mips = static_cast<double>(steps) / elapsed / 1e6;
    std::printf("core=%s steps=%lld secs=%.4f mips=%.2f halted=%d\n", name, steps, elapsed, mips,
                machine.halted ? 1 : 0);
    return mips;
}

} // namespace

int main(int argc, char** argv) {
    // The options may stand anywhere; the rest are the positional arguments in their order.
    Profile profile = Profile::tavik;
    std::optional<std::uint8_t> planes;
    std::vector<char*> positional = {argv[0]};
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument.starts_with("--profile=")) {
            const std::optional<Profile> named = profileFromName(argument.substr(10));
            if (!named) {
                std::fprintf(stderr, "unknown profile: %s\n", argv[index] + 10);
                return 2;
            }
            profile = *named;
        } else if (argument.starts_with("--planes=")) {
            planes = static_cast<std::uint8_t>(std::atoi(argv[index] + 9) & 3);
        } else {
            positional.push_back(argv[index]);
        }
    }
    argc = static_cast<int>(positional.size());
    argv = positional.data();
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s ROM [MIN_STEPS] [MIN_SECONDS] [IPF] [MAX_SECONDS] [step] "
                     "[--profile=NAME] [--planes=MASK]\n",
                     argv[0]);
        return 2;
    }
    if (planes && !profileInfo(profile).xoChip) {
        std::fprintf(stderr, "--planes needs XO-CHIP's profile\n");
        return 2;
    }
    Limits limits;
    if (argc > 2) {
        limits.minSteps = static_cast<long long>(std::atof(argv[2]));
    }
    if (argc > 3) {
        limits.minSeconds = std::atof(argv[3]);
    }
    if (argc > 4 && std::atoi(argv[4]) > 0) {
        limits.ipf = std::atoi(argv[4]);
    }
    if (argc > 5) {
        limits.maxSeconds = std::atof(argv[5]);
    }
    const bool stepOnly = argc > 6 && std::string(argv[6]) == "step";

    NoneHost host;
    Machine loaded{host};
    loaded.setProfile(profile);
    if (!replaceRomFile(loaded, argv[1], 1)) {
        return 1;
    }
    if (planes) {
        loaded.planes = *planes;
    }
    // One tick a frame, as the yardstick ticks its timers.
    loaded.registerDelay = limits.ipf;

    Machine stepping = loaded;
    measure("tavik-step", limits, stepping, [](Machine& machine, int ipf) {
        return machine.runPasses(static_cast<std::uint32_t>(ipf));
    });
    if (stepOnly) {
        return 0;
    }
    Machine passing = loaded;
    measure("tavik-pass", limits, passing, [](Machine& machine, int ipf) {
        return runEmulationPasses(machine, static_cast<std::uint32_t>(ipf));
    });
    return 0;
}
