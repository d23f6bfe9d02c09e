// The cost of a frame: the display buffer drawn into the back buffer (with the window hidden,
// so that the device reports the loss and the picture goes no further; the display's targets
// are measured so), the same frame also shown in the window, the menu text redrawn, and the
// window's pump as the main loop calls it on every instruction. Each frame benchmark also reports
// the allocations made per frame once the frames are under way; there must be none.
#include "bench/presentation/allocation_counter.h"
#include "core/machine.h"
#include "input/key_state.h"
#include "platform/message_box/message_box.h"
#include "platform/window/window.h"
#include "presentation/critical_message.h"
#include "presentation/display_frame.h"
#include "presentation/display_geometry.h"
#include "presentation/overlay.h"
#include "presentation/renderer.h"
#include "presentation/screen.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

// The program's input and dialog layers are not part of these measurements.
bool pollAnyPress() {
    return false;
}
void messageBox(bool, const char* text, const char*, BoxIcon) {
    std::fprintf(stderr, "%s\n", text);
}

namespace {

// What the program hands the renderer: its flags, its screen, its machine, the default colour of
// lit cells, opaque red, and the display's surround, black with no notice up.
RunFlags flags;
ScreenState screen;
Machine machine;
const DisplaySurround surround;
constexpr std::uint32_t cellColor = 0xFFFF0000;

void drawDisplay() {
    renderFrame(screen, machine, defaultPalette(cellColor), surround);
}

void litCells(bool hiRes, int count) {
    std::fill(std::begin(machine.display), std::end(machine.display), std::uint8_t{0});
    machine.setProfile(Profile::tavik);
    machine.hiRes = hiRes;
    updateDisplayGeometry(screen.geometry, hiRes);
    const int cells = hiRes ? 128 * 64 : 64 * 32;
    // Spread over the screen like a game's sprites and walls.
    for (int i = 0; i < count; ++i) {
        machine.display[(i * 7919) % cells] = 1;
    }
}

// Hidden, the device is lost and renderFrame draws into the back buffer only; shown again, a
// reset brings the presentation back.
void showWindow(bool shown) {
    if (shown) {
        showMainWindow();
        dispatchPendingMessages();
        recoverLostDevice(screen.renderer, false);
    } else {
        hideMainWindow();
        dispatchPendingMessages();
    }
}

void reportAllocations(benchmark::State& state, std::uint64_t before) {
    const std::uint64_t made = allocationCount.load() - before;
    state.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
    if (made != 0) {
        state.SkipWithError("a frame allocated memory");
    }
}

template <typename Frame>
void measureFrames(benchmark::State& state, Frame frame) {
    frame(); // the first frame of a text renders and keeps its lines
    frame();
    const std::uint64_t before = allocationCount.load();
    for (auto _ : state) {
        frame();
    }
    reportAllocations(state, before);
}

// The display's targets hold for the frame drawn into the back buffer (shown:0); shown:1 adds
// the window's copy of the picture, which has no target here. The label names the target.
void measureDisplayFrames(benchmark::State& state, bool hiRes, int cells, const char* target) {
    const bool shown = state.range(0) != 0;
    showWindow(shown);
    litCells(hiRes, cells);
    state.SetLabel(shown ? "no target: includes the window's copy" : target);
    measureFrames(state, drawDisplay);
}

void BM_RenderFrameAllCells128x64(benchmark::State& state) {
    measureDisplayFrames(state, true, 128 * 64, "target: at most 1 ms for 8192 lit cells");
}
BENCHMARK(BM_RenderFrameAllCells128x64)
    ->ArgName("shown")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// XO-CHIP's two planes: every cell lit in one of the three colours, the colours mixed so that
// runs are short, as in the worst of a game's pictures.
void BM_RenderFrameTwoPlanes128x64(benchmark::State& state) {
    const bool shown = state.range(0) != 0;
    showWindow(shown);
    litCells(true, 0);
    machine.setProfile(Profile::xoChip);
    for (std::uint32_t cell = 0; cell < Machine::displayCells; ++cell) {
        machine.display[cell] = static_cast<std::uint8_t>((cell * 7919 / 5) % 3 + 1);
    }
    state.SetLabel(shown ? "no target: includes the window's copy"
                         : "target: at most 1 ms for 8192 cells in three colours");
    measureFrames(state, drawDisplay);
}
BENCHMARK(BM_RenderFrameTwoPlanes128x64)
    ->ArgName("shown")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_RenderFrameTypical64x32(benchmark::State& state) {
    measureDisplayFrames(state, false, 300, "target: at most 0.2 ms for 300 lit cells");
}
BENCHMARK(BM_RenderFrameTypical64x32)
    ->ArgName("shown")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_MenuText(benchmark::State& state) {
    showWindow(true);
    measureFrames(state, [] {
        graphicsClear(screen.renderer.device);
        showMenu(screen, "Load rom\nClose rom\nResume emulation\nConfigure keys\nOptions\nQuit", 2);
    });
}
BENCHMARK(BM_MenuText)->Unit(benchmark::kMillisecond);

void BM_PeekMessage(benchmark::State& state) {
    WindowMessage message;
    for (auto _ : state) {
        benchmark::DoNotOptimize(peekMessage(&message));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PeekMessage);

} // namespace

int main(int argc, char** argv) {
    countSdlAllocations();
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (!createMainWindow(nullptr, nullptr, true) || !startScreen(screen, flags)) {
        std::fprintf(stderr, "no device: %s\n", lastWindowError());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The benchmarks raise no critical message: there is no thread to join.
    CriticalMessage noMessage;
    stopScreen(screen, noMessage);
    destroyMainWindow();
    return 0;
}
