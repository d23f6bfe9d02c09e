#pragma once

#include "core/machine_state.h"

#include <cstddef>
#include <cstdint>

// The machines' sound as samples. Those before XO-CHIP sound a square tone: while the sound
// timer runs in real time, and as the end-of-sound beep in classic timing. XO-CHIP's is the
// pattern of 128 one-bit samples played in a loop at the pitch's rate, taken at the output's
// rate.

// The square tone's pitch, and the beep's length.
inline constexpr std::uint32_t toneFrequency = 150; // Hz
inline constexpr std::uint32_t beepMilliseconds = 40;

// The samples a beep lasts at `outputRate`.
constexpr std::uint32_t beepSamples(std::uint32_t outputRate) {
    return outputRate * beepMilliseconds / 1000;
}

// A square wave: +amplitude in the first half of each period, -amplitude in the second. It
// keeps its place from one call to the next, so that the pieces of a tone join without a seam,
// and a silence that skips its samples leaves the edges where they were.
class SquareWave {
  public:
    // Writes `count` samples at `outputRate` a second into `out`, the wave at `frequency`, and
    // moves past them.
    void render(std::int16_t* out, std::size_t count, std::uint32_t outputRate,
                std::int16_t amplitude, std::uint32_t frequency = toneFrequency);

    // Moves past `count` samples as a silence, writing none.
    void skip(std::size_t count) { position_ += count; }

    // The next sample starts a period.
    void restart() { position_ = 0; }

  private:
    std::uint64_t position_ = 0; // samples since the wave started
};

// The pattern's samples a second at `pitch`: 4000 * 2^((pitch - 64) / 48).
double patternSampleRate(std::uint8_t pitch);

// Writes `count` samples at `outputRate` a second into `out`, each +amplitude where the
// pattern's bit is 1 and -amplitude where it is 0, from the state's play position on, and
// moves the position past them so that the next call continues the wave without a seam.
void renderPattern(MachineState& state, std::int16_t* out, std::size_t count,
                   std::uint32_t outputRate, std::int16_t amplitude);
