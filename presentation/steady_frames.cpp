#include "presentation/steady_frames.h"

#include "play/held_frame.h"
#include "presentation/display_frame.h"
#include "presentation/faded_frame.h"

#include <algorithm>
#include <iterator>

namespace {

FlickerReduction reduction = FlickerReduction::off;

// The display at the end of the last frame, its mode, and whether the picture shown then held
// cells of the frame before it.
std::uint8_t lastFrame[Machine::displayCells] = {};
bool lastLargeGrid = false;
bool ghostsShown = false;

std::uint8_t shownPicture[Machine::displayCells] = {};

// The fade's cells, and whether the picture shown last still held a fading cell.
PhosphorFade fade;
bool fadeShown = false;

void presentFadedFrame(const Machine& machine, const Palette& palette, bool changed) {
    if (!changed && !fadeShown) {
        return;
    }
    fadeShown =
        fade.advance(machine.display, std::size_t{machine.gridColumns()} * machine.gridRows());
    renderFadedPicture(machine, fade, palette);
}

} // namespace

void setFlickerReduction(FlickerReduction chosen) {
    reduction = chosen;
}

FlickerReduction flickerReduction() {
    return reduction;
}

bool reduceFlicker() {
    return reduction != FlickerReduction::off;
}

void presentSteadyFrame(const Machine& machine, const Palette& palette, bool changed) {
    if (machine.onLargeGrid() != lastLargeGrid) {
        std::fill(std::begin(lastFrame), std::end(lastFrame), std::uint8_t{0});
        lastLargeGrid = machine.onLargeGrid();
        fade.clear();
    }
    if (reduction == FlickerReduction::fade) {
        presentFadedFrame(machine, palette, changed);
    } else if (changed) {
        ghostsShown =
            blendWithLastFrame(machine.display, lastFrame, shownPicture, Machine::displayCells);
        std::copy(std::begin(machine.display), std::end(machine.display), lastFrame);
        renderPicture(machine, shownPicture, palette);
    } else if (ghostsShown) {
        ghostsShown = false;
        renderFrame(machine, palette);
    }
}
