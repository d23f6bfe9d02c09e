/*
 * Presents each real-time frame either blended with the one before or as a step of a fade. Both
 * ways remember whether the last picture still showed leftover cells, so that an unchanged display
 * is redrawn only until they are gone.
 */
#include "presentation/steady_frames.h"

#include "play/held_frame.h"
#include "presentation/display_frame.h"
#include "presentation/faded_frame.h"

#include <algorithm>
#include <iterator>

void SteadyFrames::presentFaded(const ScreenState& screen, const Machine& machine,
                                const Palette& palette, const DisplaySurround& surround,
                                bool changed) {
    if (!changed && !fadeShown_) {
        return;
    }
    fadeShown_ =
        fade_.advance(machine.display, std::size_t{machine.gridColumns()} * machine.gridRows());
    renderFadedPicture(screen, machine, fade_, palette, surround);
}

void SteadyFrames::present(const ScreenState& screen, const Machine& machine,
                           const Palette& palette, const DisplaySurround& surround, bool changed) {
    // Cell indexes mean other places in the other mode, so old cells would show up as stray ones.
    if (machine.onLargeGrid() != lastLargeGrid_) {
        std::fill(std::begin(lastFrame_), std::end(lastFrame_), std::uint8_t{0});
        lastLargeGrid_ = machine.onLargeGrid();
        fade_.clear();
    }
    if (reduction_ == FlickerReduction::fade) {
        presentFaded(screen, machine, palette, surround, changed);
    } else if (changed) {
        ghostsShown_ =
            blendWithLastFrame(machine.display, lastFrame_, shownPicture_, Machine::displayCells);
        // Copied after the blend has read the old frame, and from the display, not the blended
        // picture: otherwise a held cell would count as lit again and never go dark.
        std::copy(std::begin(machine.display), std::end(machine.display), lastFrame_);
        renderPicture(screen, machine, shownPicture_, palette, surround);
    } else if (ghostsShown_) {
        ghostsShown_ = false;
        renderFrame(screen, machine, palette, surround);
    }
}
