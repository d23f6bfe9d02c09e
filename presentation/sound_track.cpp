/*
 * Collects a recording's samples, one frame for each addFrame call. A pattern comes before the
 * tone, and the tone before a beep, which does not run down meanwhile.
 */
#include "presentation/sound_track.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::int16_t toneAmplitude = 8000;

} // namespace

void SoundTrack::patternFrame(const std::int16_t* samples) {
    std::memcpy(pattern_, samples, sizeof pattern_);
    patternGiven_ = true;
}

void SoundTrack::beep() {
    tone_.restart();
    beepLeft_ = beepSamples(sampleRate);
}

void SoundTrack::addFrame() {
    const std::size_t start = samples_.size();
    samples_.resize(start + frameSamples, 0);
    std::int16_t* frame = samples_.data() + start;
    if (patternGiven_) {
        std::memcpy(frame, pattern_, sizeof pattern_);
        // A pattern serves one frame only.
        patternGiven_ = false;
        return;
    }
    if (toneOn_) {
        tone_.render(frame, frameSamples, sampleRate, toneAmplitude);
        return;
    }
    // A 40 ms beep is 1920 samples: 800, 800, then 320, with the rest of that frame left at zero.
    const std::uint32_t beeping = std::min(beepLeft_, frameSamples);
    tone_.render(frame, beeping, sampleRate, toneAmplitude);
    beepLeft_ -= beeping;
    if (beepLeft_ == 0 && beeping == 0) {
        tone_.restart();
    }
}
