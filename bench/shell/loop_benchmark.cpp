// The real main loop in emulation mode (a window message peek, a batch of instructions with the
// timer divider, the key update) against the same instructions run bare on the core, on a rom
// that never draws; and the single instruction for reference. With --rounds=N the program
// measures the loop and the bare core in turns and checks the targets itself: at least 10
// million instructions a second through the loop, and at least 0.9 times the rate of the bare
// core measured in the same run.
#include "platform/window/window.h"
#include "shell/app/application.h"
#include "shell/app/main_loop.h"
#include "shell/app/program.h"
#include "shell/app/program_host.h"
#include "shell/menu/menu.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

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
void BM_EmulationPass(benchmark::State& state, Program& program) {
    for (auto _ : state) {
        runMainLoopPass(program, instructionsPerLoopPass);
    }
    if (program.runState != RunState::running || program.machine.halted) {
        state.SkipWithError("the rom stopped running");
    }
    state.SetItemsProcessed(state.iterations() * instructionsPerLoopPass);
}

void BM_BareCore(benchmark::State& state, Program& program) {
    for (auto _ : state) {
        program.machine.runPasses(instructionsPerLoopPass);
    }
    if (program.machine.halted) {
        state.SkipWithError("the rom stopped running");
    }
    state.SetItemsProcessed(state.iterations() * instructionsPerLoopPass);
}

void BM_InstructionAlone(benchmark::State& state, Program& program) {
    for (auto _ : state) {
        program.machine.stepInstruction();
    }
    if (program.machine.halted) {
        state.SkipWithError("the rom stopped running");
    }
    state.SetItemsProcessed(state.iterations());
}

// Notes the rate of each benchmark run, and prints nothing: the rounds print their own line.
class RateReporter : public benchmark::BenchmarkReporter {
  public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto items = run.counters.find("items_per_second");
            if (!run.error_occurred && items != run.counters.end()) {
                rates[run.run_name.function_name] = items->second; // instructions a second
            }
        }
    }
    std::map<std::string, double> rates;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The main loop against the bare core, measured in turns, so that a change of the machine's
// speed during the run (another program, the clock) falls on both alike: the order of the two
// swaps each round (pass, bare, bare, pass...), and each round gives one ratio. Prints the
// median rate of the loop, the median ratio and its spread; false when a target is missed or a
// benchmark could not run.
bool compareInRounds(int rounds) {
    RateReporter reporter;
    std::vector<double> passRates;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        const char* const order[2] = {"BM_EmulationPass", "BM_BareCore"};
        for (int turn = 0; turn < 2; ++turn) {
            const std::string name = order[(turn + round) % 2];
            reporter.rates.erase(name);
            benchmark::RunSpecifiedBenchmarks(&reporter, "^" + name + "$");
        }
        const auto pass = reporter.rates.find("BM_EmulationPass");
        const auto bare = reporter.rates.find("BM_BareCore");
        if (pass == reporter.rates.end() || bare == reporter.rates.end()) {
            std::printf("main loop: a benchmark did not run: MISSED\n");
            return false;
        }
        passRates.push_back(pass->second);
        ratios.push_back(pass->second / bare->second);
    }
    const double rate = median(passRates);
    const double ratio = median(ratios);
    const auto [lowest, highest] = std::minmax_element(ratios.begin(), ratios.end());
    const bool met = rate >= 10e6 && ratio >= 0.9;
    std::printf("main loop: %.1f million instructions a second, %.2fx the bare core (median of %d "
                "rounds in turns; ratios %.2f to %.2f) (targets: 10 million, 0.9x): %s\n",
                rate / 1e6, ratio, rounds, *lowest, *highest, met ? "met" : "MISSED");
    return met;
}

// `--rounds=N` (taken out of the arguments): the comparison in N rounds instead of the
// benchmarks as the other arguments choose them.
int takeRounds(int* argc, char** argv) {
    int rounds = 0;
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
            rounds = std::atoi(argv[i] + 9);
        } else {
            argv[kept++] = argv[i];
        }
    }
    *argc = kept;
    return rounds;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = takeRounds(&argc, argv);
    // The benchmarks run the one program, made here as the program's own entry point makes it.
    const auto ownProgram = std::make_unique<Program>();
    Program& program = *ownProgram;
    ProgramHost host(program);
    benchmark::RegisterBenchmark("BM_EmulationPass", BM_EmulationPass, std::ref(program));
    benchmark::RegisterBenchmark("BM_BareCore", BM_BareCore, std::ref(program));
    benchmark::RegisterBenchmark("BM_InstructionAlone", BM_InstructionAlone, std::ref(program));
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

    if (!createMainWindow(mainWindowProc, &program, false) || !initApplication(program)) {
        std::fprintf(stderr, "the program could not start\n");
        return 1;
    }
    showMainWindow();
    startRom(program, rom.c_str());

    bool met = true;
    if (rounds > 0) {
        met = compareInRounds(rounds);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    shutdownApplication(program);
    fs::remove_all(folder);
    return met ? 0 : 1;
}
