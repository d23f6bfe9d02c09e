/*
 * Renders the machine's sound as signed 16-bit samples, either from the one-bit pattern or as a
 * square wave. Each keeps its place between calls, the pattern in the machine state and the wave
 * in its own object.
 */
#include "core/sound_pattern.h"

#include <cmath>

double patternSampleRate(std::uint8_t pitch) {
    return 4000.0 * std::exp2((static_cast<double>(pitch) - 64.0) / 48.0);
}

void renderPattern(MachineState& state, std::int16_t* out, std::size_t count,
                   std::uint32_t outputRate, std::int16_t amplitude) {
    // Rounded to whole steps per output sample: pitch 64 at 48000 Hz advances a twelfth of a
    // pattern bit.
    const auto step = static_cast<std::uint32_t>(std::lround(
        patternSampleRate(state.pitch) * MachineState::patternStepsPerSample / outputRate));
    std::uint32_t position = state.patternPosition % MachineState::patternCycle;
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t bit = position / MachineState::patternStepsPerSample;
        // The highest bit of each byte plays first: bit 10 is byte 1 shifted right by 5.
        const bool high = ((state.audioPattern[bit / 8] >> (7 - bit % 8)) & 1) != 0;
        out[k] = high ? amplitude : static_cast<std::int16_t>(-amplitude);
        position = (position + step) % MachineState::patternCycle;
    }
    state.patternPosition = position;
}

void SquareWave::render(std::int16_t* out, std::size_t count, std::uint32_t outputRate,
                        std::int16_t amplitude, std::uint32_t frequency) {
    // The place in the period in 1/outputRate of a period, exact at any rate and pitch.
    for (std::size_t k = 0; k < count; ++k, ++position_) {
        // At 150 Hz and 48000 samples a second, samples 0-159 are high and 160-319 low.
        const std::uint64_t phase = position_ * frequency % outputRate;
        out[k] = phase * 2 < outputRate ? amplitude : static_cast<std::int16_t>(-amplitude);
    }
}
