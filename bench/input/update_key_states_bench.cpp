#include "core/machine.h"
#include "input/input_init.h"
#include "input/key_state.h"
#include "platform/input_library/joyvex.h"
#include "platform/window/window.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdlib>

// The main loop reads the keypad after every instruction, so this read with nothing new is on
// the emulation's hottest path: it must stay well under 50 ns.

namespace {

void idleKeyUpdate(benchmark::State& state) {
    KeyReader reader;
    Machine machine;
    for (auto _ : state) {
        benchmark::DoNotOptimize(reader.updateKeyStates(machine.keys));
        benchmark::DoNotOptimize(machine.keys);
    }
}
BENCHMARK(idleKeyUpdate);

void idleMenuPoll(benchmark::State& state) {
    KeyReader reader;
    for (auto _ : state) {
        benchmark::DoNotOptimize(reader.pollAction());
    }
}
BENCHMARK(idleMenuPoll);

} // namespace

int main(int argc, char** argv) {
    // A hidden window on SDL's dummy driver, and a settings home of the benchmark's own, so
    // that no stored key map of the user's is read.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("XDG_CONFIG_HOME", "/nonexistent-tavik-bench", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    mainWindow = SDL_CreateWindow("Tavik", 0, 0, 800, 500, SDL_WINDOW_HIDDEN);
    if (mainWindow == nullptr || !initInput()) {
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    JV_Destroy();
    SDL_DestroyWindow(mainWindow);
    mainWindow = nullptr;
    SDL_Quit();
    return 0;
}
