// One pass of the real main loop in emulation mode (a window message peek, the instruction,
// the timer divider and the key update) against the instruction alone, on a rom that never
// draws. The program checks the targets itself: at least 10 million passes a second, and at
// least half the rate of the instruction alone measured in the same run.
#include "core/program.h"
#include "platform/window/window.h"
#include "shell/application.h"
#include "shell/main_loop.h"
#include "shell/menu.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Counts, adds, stores a BCD and calls a subroutine, forever; nothing is drawn.
constexpr unsigned char countingRom[] = {
    0x60, 0x00, // 200: V0 = 0
    0x70, 0x01, // 202: V0 += 1
    0x81, 0x04, // 204: V1 += V0
    0xA3, 0x00, // 206: I = 0x300
    0xF0, 0x33, // 208: BCD of V0 at I
    0x22, 0x10, // 20A: call 210
    0x12, 0x02, // 20C: back to 202
    0x00, 0x00, // 20E
    0x81, 0x26, // 210: V1 >>= 1
    0x00, 0xEE, // 212: return
};

void BM_EmulationPass(benchmark::State& state) {
    for (auto _ : state) {
        runMainLoopPass();
    }
    if (!emulating || machine.halted) {
        state.SkipWithError("the rom stopped running");
    }
}
BENCHMARK(BM_EmulationPass);

void BM_InstructionAlone(benchmark::State& state) {
    for (auto _ : state) {
        machine.stepInstruction();
    }
    if (machine.halted) {
        state.SkipWithError("the rom stopped running");
    }
}
BENCHMARK(BM_InstructionAlone);

// Keeps the console output and notes the rate of each benchmark.
class RateReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!run.error_occurred && run.iterations > 0) {
                rates[run.benchmark_name()] =
                    run.iterations / run.real_accumulated_time; // per second
            }
        }
    }
    std::map<std::string, double> rates;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path folder =
        fs::temp_directory_path() / ("tavik-loop-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    const fs::path rom = folder / "counting.ch8";
    std::ofstream(rom, std::ios::binary)
        .write(reinterpret_cast<const char*>(countingRom), sizeof countingRom);

    if (!createMainWindow(mainWindowProc, false) || !initApplication()) {
        std::fprintf(stderr, "the program could not start\n");
        return 1;
    }
    showMainWindow();
    startRom(rom.c_str());

    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    shutdownApplication();
    fs::remove_all(folder);

    const auto pass = reporter.rates.find("BM_EmulationPass");
    const auto alone = reporter.rates.find("BM_InstructionAlone");
    if (pass == reporter.rates.end() || alone == reporter.rates.end()) {
        return 0; // a filter left one out: there is nothing to compare
    }
    const double ratio = pass->second / alone->second;
    const bool met = pass->second >= 10e6 && ratio >= 0.5;
    std::printf("emulation pass: %.1f million a second, %.0f%% of the instruction alone "
                "(targets: 10 million, 50%%): %s\n",
                pass->second / 1e6, ratio * 100, met ? "met" : "MISSED");
    return met ? 0 : 1;
}
