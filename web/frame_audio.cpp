#include "web/frame_audio.h"

#include "core/sound_pattern.h"

#include <algorithm>

namespace {

constexpr double toneFrequency = 150; // Hz, the desktop's beep and tone
constexpr int beepMilliseconds = 40;  // the desktop's end-of-sound beep
constexpr float amplitude = 0.25f;    // the page's volume scales it further

} // namespace

int FrameAudio::renderPattern(int sampleRate, MachineState& state, bool sounding) {
    const int rate = std::clamp(sampleRate, 8000, maxSampleRate);
    const int count = rate / framesPerSecond;
    if (!sounding) {
        std::fill(samples_, samples_ + count, 0.0f);
        return count;
    }
    constexpr float fullScale = 32768.0f;
    constexpr auto patternAmplitude = static_cast<std::int16_t>(amplitude * fullScale);
    std::int16_t pattern[capacity];
    ::renderPattern(state, pattern, static_cast<std::size_t>(count),
                    static_cast<std::uint32_t>(rate), patternAmplitude);
    for (int i = 0; i < count; ++i) {
        samples_[i] = static_cast<float>(pattern[i]) / fullScale;
    }
    return count;
}

int FrameAudio::render(int sampleRate, bool toneOn, std::uint32_t newBeeps) {
    const int rate = std::clamp(sampleRate, 8000, maxSampleRate);
    const int count = rate / framesPerSecond;
    if (newBeeps != 0) {
        beepSamplesLeft_ = rate * beepMilliseconds / 1000;
    }
    const double step = toneFrequency / rate;
    for (int i = 0; i < count; ++i) {
        const bool sounding = toneOn || beepSamplesLeft_ > 0;
        samples_[i] = sounding ? (phase_ < 0.5 ? amplitude : -amplitude) : 0.0f;
        if (beepSamplesLeft_ > 0) {
            --beepSamplesLeft_;
        }
        phase_ += step;
        if (phase_ >= 1) {
            phase_ -= 1;
        }
    }
    return count;
}
