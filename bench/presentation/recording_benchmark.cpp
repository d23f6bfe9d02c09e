// What recording the display costs a displayed frame: the animated PNG's frame, for a display
// that changes in every frame (a sprite that moves over a still picture, and the whole 128 x 64
// display scrolled, the least compressible case), and for a frame that repeats the one before,
// as most displayed frames do. The program prints each as a share of one core at 60 frames a
// second; the goal is a few per cent.
#include "bench/run_times.h"
#include "presentation/display_recording.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr Palette palette = defaultPalette(0xFFFF0000);

// A picture of a game: about a fifth of the cells lit in rows and blocks, reproducibly.
void drawScene(MachineState& state) {
    std::uint32_t seed = 12345;
    const std::uint32_t cells = state.gridColumns() * state.gridRows();
    for (std::uint32_t k = 0; k < cells; ++k) {
        seed = seed * 1103515245 + 12345;
        state.display[k] =
            (seed >> 16) % 5 == 0 ? static_cast<std::uint8_t>(1 + (seed >> 8) % 3) : 0;
    }
}

// A sprite of 8 x 15 cells drawn with XOR a cell further on each frame.
void moveSprite(MachineState& state, std::uint32_t frame) {
    const std::uint32_t columns = state.gridColumns();
    const std::uint32_t x = frame % (columns - 8);
    for (std::uint32_t row = 0; row < 15; ++row) {
        for (std::uint32_t column = 0; column < 8; ++column) {
            state.display[(row + 8) * columns + x + column] ^= 1;
        }
    }
}

// The whole display one cell to the left, the first column wrapping round to the last.
void scrollLeft(MachineState& state) {
    const std::uint32_t columns = state.gridColumns();
    for (std::uint32_t row = 0; row < state.gridRows(); ++row) {
        std::uint8_t* line = state.display + row * columns;
        const std::uint8_t first = line[0];
        std::memmove(line, line + 1, columns - 1);
        line[columns - 1] = first;
    }
}

enum class Change { sprite, scroll, none };

void recordFrames(benchmark::State& state) {
    const auto change = static_cast<Change>(state.range(0));
    MachineState display;
    display.hiRes = state.range(1) != 0;
    drawScene(display);
    const std::string path = std::filesystem::temp_directory_path() /
                             ("tavik-recording-bench-" + std::to_string(::getpid()) + ".png");
    DisplayRecording recording;
    std::string error;
    if (!recording.start(path, 0, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::uint32_t frame = 0;
    for (auto _ : state) {
        if (change == Change::sprite) {
            moveSprite(display, frame++);
        } else if (change == Change::scroll) {
            scrollLeft(display);
        }
        recording.addFrame(display, palette);
    }
    state.SetLabel(change == Change::sprite   ? "a sprite moves"
                   : change == Change::scroll ? "the display scrolls"
                                              : "a repeated frame");
    if (!recording.finish(error)) {
        state.SkipWithError(error.c_str());
    }
    std::filesystem::remove(path);
}

BENCHMARK(recordFrames)
    ->ArgNames({"change", "hires"})
    ->Args({static_cast<int>(Change::sprite), 0})
    ->Args({static_cast<int>(Change::sprite), 1})
    ->Args({static_cast<int>(Change::scroll), 1})
    ->Args({static_cast<int>(Change::none), 1});

} // namespace

int main(int argc, char** argv) {
    std::map<std::string, double> times; // each case's time a frame
    return runBenchmarksWithTimes(
        argc, argv,
        [&](const BenchmarkRun& run, double seconds) {
            const std::string mode =
                run.run_name.str().find("hires:1") != std::string::npos ? "128 x 64" : "64 x 32";
            times[run.report_label + ", " + mode] = seconds;
        },
        [&] {
            for (const auto& [name, seconds] : times) {
                std::printf("recording: %-32s %7.1f us a frame, %5.2f %% of a core at 60 fps "
                            "(goal: a few per cent)\n",
                            (name + ":").c_str(), seconds * 1e6, seconds * 60 * 100);
            }
        });
}
