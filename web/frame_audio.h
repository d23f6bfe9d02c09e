#pragma once

#include "core/machine_state.h"
#include "core/sound_pattern.h"

#include <cstdint>

// One frame's sound as samples for the page to queue: the desktop's square tone of 150 Hz while
// the tone is on, and in classic timing its end-of-sound beep of 40 ms; XO-CHIP's pattern at its
// pitch in real time. The wave's phase and a beep still sounding carry on into the next frame,
// so that the frames join without a click.
class FrameAudio {
  public:
    static constexpr int maxSampleRate = 192'000;
    static constexpr int framesPerSecond = 60;
    static constexpr int capacity = maxSampleRate / framesPerSecond;

    // Renders the frame at `sampleRate` (clamped to 8000 .. maxSampleRate): the tone when
    // `toneOn`, and `newBeeps` beeps started in the frame. Returns the samples written.
    int render(int sampleRate, bool toneOn, std::uint32_t newBeeps);

    // Renders XO-CHIP's frame at `sampleRate` (clamped as above): while `sounding` the state's
    // pattern at its pitch from its play position on, which moves on as the desktop's does;
    // silence otherwise. Returns the samples written.
    int renderPattern(int sampleRate, MachineState& state, bool sounding);

    const float* data() const { return samples_; }

  private:
    float samples_[capacity] = {};
    SquareWave tone_;
    int beepSamplesLeft_ = 0;
};
