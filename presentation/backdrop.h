#pragma once

#include "core/machine.h"
#include "presentation/screen_state.h"

#include <cstdint>

// The colour of the screen around the rom's display (0xAARRGGBB): black, or the buzzer or the
// silence colour of a rom whose author showed the sound so. Drawn behind every frame of the
// display until it is set again.

inline constexpr std::uint32_t blackBackdrop = 0xFF000000;

// Fills `screen` around `machine`'s display area (as the screen's geometry places it, in the
// machine's mode and turn) with `color`, in the scene being drawn; nothing for black, which the
// cleared screen is already.
void fillBackdrop(const ScreenState& screen, const Machine& machine, std::uint32_t color);
