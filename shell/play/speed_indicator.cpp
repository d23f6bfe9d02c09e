/*
 * Measures the running speed and keeps its line in the corner. Turning it on restarts the meter
 * and takes a baseline of presented frames; count then feeds the meter after play, and a new line
 * is drawn only when the meter returns one. Drawing the line presents a frame too, so those are
 * tallied and left out of the classic count.
 */
#include "shell/play/speed_indicator.h"

#include "platform/graphics/graphics.h"
#include "presentation/display_frame.h"
#include "presentation/renderer.h"
#include "shell/app/program.h"
#include "shell/play/rom_play.h"

#include <chrono>
#include <optional>

void SpeedIndicator::showLine(Program& program, const std::string& line) {
    program.cornerLine.setSpeedLine(line, program.surround.cornerText);
    showDisplay(program.screen, program.machine, shownPalette(program), program.surround);
    ++ownPresents_;
}

void SpeedIndicator::toggle(Program& program) {
    shown_ = !shown_;
    if (shown_) {
        meter_.restart(std::chrono::steady_clock::now());
        // The baseline is read and the tally cleared before showLine, whose own present then
        // counts in both and cancels out.
        presentedBefore_ = graphicsFramesPresented(program.screen.renderer.device);
        ownPresents_ = 0;
        showLine(program, speedLineWaiting(program.machine, program.ownRomSettings()));
    } else {
        program.cornerLine.setSpeedLine(std::nullopt, program.surround.cornerText);
        showDisplay(program.screen, program.machine, shownPalette(program), program.surround);
    }
}

void SpeedIndicator::count(Program& program, std::uint64_t instructions) {
    std::uint64_t frames = 0;
    if (program.machine.timing == Timing::realTime) {
        // Each pass of a running real-time rom is one frame.
        frames = program.machine.halted ? 0 : 1;
    } else {
        const std::uint64_t presented = graphicsFramesPresented(program.screen.renderer.device);
        // With a baseline of 100, one present for the line and a counter now at 161, the rom drew
        // 60 frames.
        frames = presented - presentedBefore_ - ownPresents_;
        presentedBefore_ = presented;
        ownPresents_ = 0;
    }
    meter_.showOwnSettings(program.ownRomSettings());
    const std::optional<std::string> line =
        meter_.count(program.machine, instructions, frames, std::chrono::steady_clock::now());
    if (line) {
        showLine(program, *line);
    }
}
