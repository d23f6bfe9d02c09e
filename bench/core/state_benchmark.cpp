// What it costs to take a state per frame, as rewinding play needs: a real-time frame of 1000
// instructions alone, and the same frame followed by a record into the history that rewind and
// step back share, of 3600 states (60 seconds of frames). Measured for a machine of 4 KiB of
// memory and for one of 64 KiB, the size of the largest platform's. The program prints the share
// of a frame's time (1/60 s) the state takes (the goal is under 2 %) and the bytes the history
// keeps a state, the newest whole one shared out among them.
#include "bench/run_times.h"
#include "core/frame.h"
#include "core/history.h"
#include "core/none_host.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int instructionsPerFrame = 1000;
constexpr std::size_t framesKept = 3600;

// A loop that counts, stores digits and draws a digit at a moving place: each frame changes a
// few registers, some memory and the display, as a game does.
constexpr std::uint16_t drawingLoop[] = {
    0x7001, // 200: V0 += 1
    0xA300, // 202: I = 0x300
    0xF033, // 204: BCD of V0 at I
    0xF129, // 206: I = the digit of V1
    0xD235, // 208: draw it at (V2, V3)
    0x7201, // 20A: V2 += 1
    0x7101, // 20C: V1 += 1
    0x1200, // 20E: again
};

void prepare(Machine& machine, std::uint32_t memory) {
    machine.resetMachine(1);
    machine.timing = Timing::realTime;
    machine.memoryLimit = memory;
    std::uint32_t address = Machine::romStart;
    for (const std::uint16_t opcode : drawingLoop) {
        machine.memory[address++] = static_cast<std::uint8_t>(opcode >> 8);
        machine.memory[address++] = static_cast<std::uint8_t>(opcode);
    }
    machine.romEnd = address;
}

void frame(benchmark::State& state, bool withState) {
    const auto memory = static_cast<std::uint32_t>(state.range(0));
    NoneHost host;
    Machine machine{host};
    prepare(machine, memory);
    StateHistory history{{.states = framesKept}};
    for (auto _ : state) {
        runFrame(machine, instructionsPerFrame);
        if (withState) {
            history.record(machine.state());
        }
    }
    if (machine.halted) {
        state.SkipWithError("the rom raised a critical message");
    }
    if (withState) {
        state.counters["bytesPerState"] =
            static_cast<double>(history.bytes()) / static_cast<double>(history.size());
    }
    benchmark::DoNotOptimize(machine.V[0]);
}

void frameAlone(benchmark::State& state) {
    frame(state, false);
}

void frameWithState(benchmark::State& state) {
    frame(state, true);
}

BENCHMARK(frameAlone)->Arg(0x1000)->Arg(0x10000);
BENCHMARK(frameWithState)->Arg(0x1000)->Arg(0x10000);

} // namespace

int main(int argc, char** argv) {
    // Each run's time a frame, by the machine's memory.
    std::map<std::uint32_t, double> aloneTime;
    std::map<std::uint32_t, double> withStateTime;
    std::map<std::uint32_t, double> bytesPerState;
    const auto record = [&](const BenchmarkRun& run, double seconds) {
        const std::string name = run.run_name.str();
        const bool withState = name.rfind("frameWithState", 0) == 0;
        const std::uint32_t memory = name.find("65536") != std::string::npos ? 0x10000 : 0x1000;
        (withState ? withStateTime : aloneTime)[memory] = seconds;
        if (withState) {
            bytesPerState[memory] = run.counters.at("bytesPerState");
        }
    };
    // The share of a real-time frame's 1/60 s, which the goal speaks of, and of the time the
    // frame's instructions take on this machine.
    const auto summary = [&] {
        constexpr double frameTime = 1.0 / 60;
        for (const auto& [memory, alone] : aloneTime) {
            if (withStateTime.contains(memory) && alone > 0) {
                const double cost = withStateTime[memory] - alone;
                const double bytes = bytesPerState[memory];
                std::printf(
                    "state per frame: %2u KiB of memory, %.1f us, %.3f %% of a frame's 1/60 "
                    "s (goal: under 2 %%), %.0f %% of its 1000 instructions' time; %.0f "
                    "bytes kept a state, %.1f MB a minute\n",
                    memory / 1024, cost * 1e6, cost / frameTime * 100, cost / alone * 100, bytes,
                    bytes * 3600 / 1e6);
            }
        }
    };
    return runBenchmarksWithTimes(argc, argv, record, summary);
}
