#pragma once

#include "core/machine.h"
#include "presentation/palette.h"

#include <cstddef>
#include <cstdint>

// Reduce flicker, for real time, so that a sprite that a rom erases and draws again with XOR in
// every frame does not blink: either a cell that was lit in the last frame and is dark in this
// one is held, shown lit for one more frame (play/held_frame.h), or it fades, dimmer in each of the
// next frames (play/phosphor.h). Only the picture on the screen changes; the display the rom reads
// stays as the rom drew it. Off by default.

enum class FlickerReduction : std::uint8_t { off, hold, fade };

void setFlickerReduction(FlickerReduction reduction);
FlickerReduction flickerReduction();

// Whether flicker is reduced at all: then each real-time frame is presented at its end.
bool reduceFlicker();

// The end of one real-time frame under Reduce flicker, `changed` when the rom's display changed
// during it. Held: a changed display is shown blended with the last frame's; an unchanged one is
// shown once more as it is when the last picture still held cells of the frame before, so that
// they go after their one frame; else nothing is presented. Faded: the fade takes a step and is
// shown when the display changed or some cell was still fading. A change of mode (64 x 32,
// 128 x 64) forgets the last frame and the fade, whose cells lie elsewhere.
void presentSteadyFrame(const Machine& machine, const Palette& palette, bool changed);
