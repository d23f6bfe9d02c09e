/*
 * Shows cells that have just gone dark for one extra frame, by merging the rom's display with a
 * copy of the one before. State is kept between calls, so the end of a frame must be reported once
 * a frame, in order. A changed picture is presented merged, and a quiet frame after it clears the
 * leftovers.
 */
#include "presentation/steady_frames.h"

#include "presentation/display_frame.h"

#include <algorithm>
#include <iterator>

namespace {

bool reduceOn = false;

// The display at the end of the last frame, its mode, and whether the picture shown then held
// cells of the frame before it.
std::uint8_t lastFrame[Machine::displayCells] = {};
bool lastLargeGrid = false;
bool ghostsShown = false;

std::uint8_t shownPicture[Machine::displayCells] = {};

} // namespace

void setReduceFlicker(bool on) {
    reduceOn = on;
}

bool reduceFlicker() {
    return reduceOn;
}

bool blendWithLastFrame(const std::uint8_t* now, const std::uint8_t* last, std::uint8_t* shown,
                        std::size_t cells) {
    bool fromLast = false;
    for (std::size_t i = 0; i < cells; ++i) {
        const bool keep = now[i] == 0 && last[i] != 0;
        shown[i] = keep ? last[i] : now[i];
        fromLast = fromLast || keep;
    }
    return fromLast;
}

void presentSteadyFrame(const Machine& machine, const Palette& palette, bool changed) {
    if (machine.onLargeGrid() != lastLargeGrid) {
        std::fill(std::begin(lastFrame), std::end(lastFrame), std::uint8_t{0});
        lastLargeGrid = machine.onLargeGrid();
    }
    if (changed) {
        ghostsShown =
            blendWithLastFrame(machine.display, lastFrame, shownPicture, Machine::displayCells);
        // The rom's own cells are kept, not the merged picture, else a dark cell would stay lit as
        // long as the display kept changing.
        std::copy(std::begin(machine.display), std::end(machine.display), lastFrame);
        renderPicture(machine, shownPicture, palette);
    } else if (ghostsShown) {
        ghostsShown = false;
        renderFrame(machine, palette);
    }
}
