// What a save state of XO-CHIP's 64 KiB machine costs to write and to read back in the one file
// form of every front end (play/state_file.h): the checksum over every byte is most of it. The
// program prints both, in microseconds, beside the goal of tens of microseconds.
#include "bench/run_times.h"
#include "core/none_host.h"
#include "play/play_session.h"
#include "play/state_file.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A machine of XO-CHIP's 64 KiB with every byte of its memory in use.
std::unique_ptr<MachineState> xoChipState() {
    auto state = std::make_unique<MachineState>();
    state->profile = Profile::xoChip;
    state->quirks = quirksOf(Profile::xoChip);
    state->memoryLimit = profileInfo(Profile::xoChip).memorySize;
    state->fonts = FontSet::modern;
    for (std::uint32_t address = 0; address < state->memoryLimit; ++address) {
        state->memory[address] = static_cast<std::uint8_t>(address * 7 + (address >> 8));
    }
    state->romEnd = state->memoryLimit;
    return state;
}

constexpr Sha1Digest rom = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
constexpr StatePlay played{1000, 0};

void saveState(benchmark::State& state) {
    const auto machine = xoChipState();
    for (auto _ : state) {
        std::vector<std::uint8_t> bytes = writeStateFile(*machine, rom, played);
        benchmark::DoNotOptimize(bytes.data());
    }
}

void loadState(benchmark::State& state) {
    const auto machine = xoChipState();
    const std::vector<std::uint8_t> bytes = writeStateFile(*machine, rom, played);
    auto read = std::make_unique<MachineState>();
    std::optional<StatePlay> play;
    for (auto _ : state) {
        const std::string reason =
            readStateFile(bytes.data(), bytes.size(), rom, std::nullopt, *read, play);
        if (!reason.empty()) {
            state.SkipWithError(reason.c_str());
        }
        benchmark::DoNotOptimize(read->memory[0]);
    }
}

BENCHMARK(saveState);
BENCHMARK(loadState);

} // namespace

int main(int argc, char** argv) {
    std::map<std::string, double> seconds;
    return runBenchmarksWithTimes(
        argc, argv,
        [&](const BenchmarkRun& run, double time) { seconds[run.run_name.function_name] = time; },
        [&] {
            std::printf("save state: 64 KiB XO-CHIP state, save %.1f us, load %.1f us (goal: tens "
                        "of microseconds each)\n",
                        seconds["saveState"] * 1e6, seconds["loadState"] * 1e6);
        });
}
