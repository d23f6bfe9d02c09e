#pragma once

#include "core/machine_state.h"
#include "core/sound_pattern.h"

#include <cstddef>
#include <cstdint>

// One frame's sound as the front end takes it: 16-bit stereo at 48 kHz, 800 sample frames a
// video frame, the same on both channels. The machines before XO-CHIP sound the square tone
// while the sound timer runs, XO-CHIP its pattern at its pitch; a frame without sound is
// silence.
class StereoAudio {
  public:
    static constexpr unsigned sampleRate = 48'000;
    static constexpr std::size_t framesPerVideoFrame = sampleRate / 60;

    // The frame's tone, or silence when not `sounding`; the wave keeps its place through the
    // silence, so that its edges stay where they were.
    void renderTone(bool sounding);

    // The frame's pattern from the state's play position on, which it moves on; silence when
    // not `sounding`.
    void renderPattern(MachineState& state, bool sounding);

    void renderSilence();

    // The frame's samples, left and right in turn.
    const std::int16_t* samples() const { return stereo_; }

    // The tone's place, in samples since its wave started, for a state to keep; and the wave
    // placed there again.
    std::uint64_t tonePosition() const { return tonePosition_; }
    void placeTone(std::uint64_t position);

  private:
    void spread(const std::int16_t* mono);

    SquareWave tone_;
    std::uint64_t tonePosition_ = 0;
    std::int16_t stereo_[framesPerVideoFrame * 2] = {};
};
