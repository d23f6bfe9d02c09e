// The cost of one emulated instruction, with and without the main loop's timer divider, on a
// small rom that counts, computes, stores through I and calls a subroutine without drawing.
#include "core/cpu.h"
#include "core/host.h"
#include "core/machine.h"
#include "core/rom.h"
#include "core/timers.h"

#include <benchmark/benchmark.h>
#include <cstdint>

// The rom never draws nor faults: the host functions only have to exist, and a critical
// message halts the machine so that the benchmark can refuse its result.
void showMessage(const char*, std::uint8_t flags, int, std::uint32_t) {
    if ((flags & 128) != 0) {
        appState.haltedOnError = true;
    }
}
void renderFrame() {}
void updateDisplayGeometry() {}
int firstHeldKey() {
    return -1;
}
void showErrorBox(const char*) {}

namespace {

constexpr std::uint16_t countingLoop[] = {
    0x6000, // 200: V0 = 0
    0x7001, // 202: V0 += 1
    0x8104, // 204: V1 += V0, carry in VF
    0xA300, // 206: I = 0x300
    0xF033, // 208: BCD of V0 at I
    0x2210, // 20A: call 210
    0x1202, // 20C: back to 202
    0x0000, // 20E
    0x8126, // 210: V1 >>= 1
    0x00EE, // 212: return
};

void prepareMachine() {
    resetMachine();
    std::uint32_t address = Machine::romStart;
    for (const std::uint16_t opcode : countingLoop) {
        machine.memory[address++] = static_cast<std::uint8_t>(opcode >> 8);
        machine.memory[address++] = static_cast<std::uint8_t>(opcode);
    }
    machine.romEnd = address;
    appState.haltedOnError = false;
}

void stepInstructionAlone(benchmark::State& state) {
    prepareMachine();
    for (auto _ : state) {
        stepInstruction();
    }
    if (appState.haltedOnError) {
        state.SkipWithError("the rom raised a critical message");
    }
    benchmark::DoNotOptimize(machine.V[1]);
    state.SetItemsProcessed(state.iterations());
}

void stepInstructionWithTimerDivider(benchmark::State& state) {
    prepareMachine();
    for (auto _ : state) {
        stepInstruction();
        benchmark::DoNotOptimize(runTimerDivider());
    }
    if (appState.haltedOnError) {
        state.SkipWithError("the rom raised a critical message");
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(stepInstructionAlone);
BENCHMARK(stepInstructionWithTimerDivider);
