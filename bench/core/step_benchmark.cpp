// Instruction throughput of the emulation core on a machine of the benchmark's own, behind the
// none host.
#include "core/emulation_pass.h"
#include "core/none_host.h"

#include <benchmark/benchmark.h>
#include <cstdint>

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

void prepareMachine(Machine& machine) {
    machine.resetMachine(1);
    std::uint32_t address = Machine::romStart;
    for (const std::uint16_t opcode : countingLoop) {
        machine.memory[address++] = static_cast<std::uint8_t>(opcode >> 8);
        machine.memory[address++] = static_cast<std::uint8_t>(opcode);
    }
    machine.romEnd = address;
}

void stepInstructionAlone(benchmark::State& state) {
    NoneHost host;
    Machine machine{host};
    prepareMachine(machine);
    for (auto _ : state) {
        machine.stepInstruction();
    }
    if (machine.halted) {
        state.SkipWithError("the rom raised a critical message");
    }
    benchmark::DoNotOptimize(machine.V[1]);
    state.SetItemsProcessed(state.iterations());
}

void stepInstructionWithTimerDivider(benchmark::State& state) {
    NoneHost host;
    Machine machine{host};
    prepareMachine(machine);
    for (auto _ : state) {
        machine.stepInstruction();
        benchmark::DoNotOptimize(machine.runTimerDivider());
    }
    if (machine.halted) {
        state.SkipWithError("the rom raised a critical message");
    }
    state.SetItemsProcessed(state.iterations());
}

// The whole pass as the program and the headless runner run it, with the none host's key
// refresh in place of the input library.
void emulationPass(benchmark::State& state) {
    NoneHost host;
    Machine machine{host};
    prepareMachine(machine);
    for (auto _ : state) {
        runEmulationPass(machine);
    }
    if (machine.halted) {
        state.SkipWithError("the rom raised a critical message");
    }
    benchmark::DoNotOptimize(machine.V[1]);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(stepInstructionAlone);
BENCHMARK(stepInstructionWithTimerDivider);
BENCHMARK(emulationPass);
