#pragma once

#include "core/sound_pattern.h"

#include <cstdint>
#include <vector>

// The sound beside a display recording, one frame of samples for each of its frames (16-bit
// mono at 48 kHz, 800 samples a frame), so that the two last exactly as long: XO-CHIP's pattern
// as the sound rendered it, the other machines' tone while it is on (the sound timer runs in
// real time) and their 40 ms beep when it ends in classic timing, silence otherwise.
class SoundTrack {
  public:
    static constexpr std::uint32_t sampleRate = 48000;
    static constexpr std::uint32_t frameSamples = sampleRate / 60;

    // XO-CHIP's pattern for the frame now displayed: `frameSamples` samples at `sampleRate`.
    void patternFrame(const std::int16_t* samples);
    // The tone goes on or off.
    void setTone(bool on) { toneOn_ = on; }
    // The end-of-sound beep: the next frames sound it for its 40 ms.
    void beep();
    // Ends a displayed frame: its samples are the pattern given for it, else the tone while it
    // is on or a beep lasts, else silence.
    void addFrame();

    const std::vector<std::int16_t>& samples() const { return samples_; }

  private:
    std::vector<std::int16_t> samples_;
    std::int16_t pattern_[frameSamples] = {};
    bool patternGiven_ = false;
    bool toneOn_ = false;
    std::uint32_t beepLeft_ = 0;
    SquareWave tone_;
};
