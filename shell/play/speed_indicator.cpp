#include "shell/play/speed_indicator.h"

#include "platform/graphics/graphics.h"
#include "play/speed_meter.h"
#include "presentation/display_frame.h"
#include "presentation/renderer.h"
#include "shell/app/program.h"
#include "shell/play/rom_play.h"

#include <chrono>
#include <optional>

namespace {

bool shown = false;
SpeedMeter meter;
// The pictures presented when the count last looked, and how many of them were the
// indicator's own, which are no frames of the rom.
std::uint64_t presentedBefore = 0;
std::uint64_t ownPresents = 0;

// The picture of the rom with the line as it now reads, at once, not only with the rom's next
// drawing.
void showLine(const std::string& line) {
    program.cornerLine.setSpeedLine(line);
    showDisplay(program.machine, shownPalette());
    ++ownPresents;
}

} // namespace

void toggleSpeedIndicator() {
    shown = !shown;
    if (shown) {
        meter.restart(std::chrono::steady_clock::now());
        presentedBefore = graphicsFramesPresented(device);
        ownPresents = 0;
        showLine(speedLineWaiting(program.machine, program.ownRomSettings()));
    } else {
        program.cornerLine.setSpeedLine(std::nullopt);
        showDisplay(program.machine, shownPalette());
    }
}

bool speedIndicatorShown() {
    return shown;
}

void countSpeed(std::uint64_t instructions) {
    std::uint64_t frames = 0;
    if (program.machine.timing == Timing::realTime) {
        // Each pass of a running real-time rom is one frame.
        frames = program.machine.halted ? 0 : 1;
    } else {
        const std::uint64_t presented = graphicsFramesPresented(device);
        frames = presented - presentedBefore - ownPresents;
        presentedBefore = presented;
        ownPresents = 0;
    }
    meter.showOwnSettings(program.ownRomSettings());
    const std::optional<std::string> line =
        meter.count(program.machine, instructions, frames, std::chrono::steady_clock::now());
    if (line) {
        showLine(*line);
    }
}
