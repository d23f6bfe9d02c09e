#pragma once

#include "core/machine_state.h"

#include <cstddef>
#include <cstdint>

// XO-CHIP's sound as samples: the pattern of 128 one-bit samples played in a loop at the
// pitch's rate, taken at the output's rate.

// The pattern's samples a second at `pitch`: 4000 * 2^((pitch - 64) / 48).
double patternSampleRate(std::uint8_t pitch);

// Writes `count` samples at `outputRate` a second into `out`, each +amplitude where the
// pattern's bit is 1 and -amplitude where it is 0, from the state's play position on, and
// moves the position past them so that the next call continues the wave without a seam.
void renderPattern(MachineState& state, std::int16_t* out, std::size_t count,
                   std::uint32_t outputRate, std::int16_t amplitude);
