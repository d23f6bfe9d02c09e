// The real main loop in emulation mode (a window message peek, a batch of instructions with the
// timer divider, the key update) against the same instructions run bare on the core, on a rom
// that never draws; and the single instruction for reference. The program checks the targets
// itself: at least 10 million instructions a second through the loop, and at least 0.9 times
// the rate of the bare core measured in the same run.
#include "platform/window/window.h"
#include "shell/application.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/program.h"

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

// Each pass runs exactly instructionsPerLoopPass instructions while the rom runs.
void BM_EmulationPass(benchmark::State& state) {
    for (auto _ : state) {
        runMainLoopPass(instructionsPerLoopPass);
    }
    if (program.runState != RunState::running || program.machine.halted) {
        state.SkipWithError("the rom stopped running");
    }
    state.SetItemsProcessed(state.iterations() * instructionsPerLoopPass);
}
BENCHMARK(BM_EmulationPass);

void BM_BareCore(benchmark::State& state) {
    for (auto _ : state) {
        program.machine.runPasses(instructionsPerLoopPass);
    }
    if (program.machine.halted) {
        state.SkipWithError("the rom stopped running");
    }
    state.SetItemsProcessed(state.iterations() * instructionsPerLoopPass);
}
BENCHMARK(BM_BareCore);

void BM_InstructionAlone(benchmark::State& state) {
    for (auto _ : state) {
        program.machine.stepInstruction();
    }
    if (program.machine.halted) {
        state.SkipWithError("the rom stopped running");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstructionAlone);

// Keeps the console output and notes the rate of each benchmark: of its single run, or the
// median of its repetitions.
class RateReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto items = run.counters.find("items_per_second");
            const bool usable = run.run_type == Run::RT_Iteration || run.aggregate_name == "median";
            if (!run.error_occurred && usable && items != run.counters.end()) {
                rates[run.run_name.function_name] = items->second; // instructions a second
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
    const auto bare = reporter.rates.find("BM_BareCore");
    if (pass == reporter.rates.end() || bare == reporter.rates.end()) {
        return 0; // a filter left one out: there is nothing to compare
    }
    const double ratio = pass->second / bare->second;
    const bool met = pass->second >= 10e6 && ratio >= 0.9;
    std::printf("main loop: %.1f million instructions a second, %.2fx the bare core "
                "(targets: 10 million, 0.9x): %s\n",
                pass->second / 1e6, ratio, met ? "met" : "MISSED");
    return met ? 0 : 1;
}
