#pragma once

#include "core/machine.h"
#include "play/phosphor.h"
#include "presentation/display_surround.h"
#include "presentation/palette.h"
#include "presentation/screen_state.h"

#include <cstddef>
#include <cstdint>

// Reduce flicker, for real time, so that a sprite that a rom erases and draws again with XOR in
// every frame does not blink: either a cell that was lit in the last frame and is dark in this
// one is held, shown lit for one more frame (play/held_frame.h), or it fades, dimmer in each of the
// next frames (play/phosphor.h). Only the picture on the screen changes; the display the rom reads
// stays as the rom drew it. Off by default.

enum class FlickerReduction : std::uint8_t { off, hold, fade };

// The frames presented under Reduce flicker: the chosen reduction, and what the last frames
// showed, which the next one is blended or faded with.
class SteadyFrames {
  public:
    void setReduction(FlickerReduction chosen) { reduction_ = chosen; }
    FlickerReduction reduction() const { return reduction_; }

    // Whether flicker is reduced at all: then each real-time frame is presented at its end.
    bool reducing() const { return reduction_ != FlickerReduction::off; }

    // The end of one real-time frame under Reduce flicker on `screen`, `changed` when the rom's
    // display changed during it. Held: a changed display is shown blended with the last frame's; an
    // unchanged one is shown once more as it is when the last picture still held cells of the
    // frame before, so that they go after their one frame; else nothing is presented. Faded: the
    // fade takes a step and is shown when the display changed or some cell was still fading. A
    // change of mode (64 x 32, 128 x 64) forgets the last frame and the fade, whose cells lie
    // elsewhere.
    void present(const ScreenState& screen, const Machine& machine, const Palette& palette,
                 const DisplaySurround& surround, bool changed);

  private:
    void presentFaded(const ScreenState& screen, const Machine& machine, const Palette& palette,
                      const DisplaySurround& surround, bool changed);

    FlickerReduction reduction_ = FlickerReduction::off;
    // The display at the end of the last frame, its mode, and whether the picture shown then
    // held cells of the frame before it.
    std::uint8_t lastFrame_[Machine::displayCells] = {};
    bool lastLargeGrid_ = false;
    bool ghostsShown_ = false;
    std::uint8_t shownPicture_[Machine::displayCells] = {};
    // The fade's cells, and whether the picture shown last still held a fading cell.
    PhosphorFade fade_;
    bool fadeShown_ = false;
};
