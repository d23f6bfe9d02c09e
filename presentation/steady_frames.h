#pragma once

#include "core/machine.h"
#include "presentation/palette.h"

#include <cstddef>
#include <cstdint>

// Reduce flicker, for real time: a cell that was lit in the last frame and is dark in this one
// is shown lit for one more frame, so that a sprite that a rom erases and draws again with XOR
// in every frame does not blink. Only the picture on the screen changes; the display the rom
// reads stays as the rom drew it. Off by default.

void setReduceFlicker(bool on);
bool reduceFlicker();

// Cell by cell over `cells`: `now` where it is lit, else `last` (the last frame's cell, lit or
// dark), into `shown`. True when some cell of `shown` is lit only from `last`.
bool blendWithLastFrame(const std::uint8_t* now, const std::uint8_t* last, std::uint8_t* shown,
                        std::size_t cells);

// The end of one real-time frame under Reduce flicker, `changed` when the rom's display changed
// during it. A changed display is shown blended with the last frame's; an unchanged one is
// shown once more as it is when the last picture still held cells of the frame before, so that
// they go after their one frame; else nothing is presented. A change of mode (64 x 32, 128 x 64)
// forgets the last frame, whose cells lie elsewhere.
void presentSteadyFrame(const Machine& machine, const Palette& palette, bool changed);
