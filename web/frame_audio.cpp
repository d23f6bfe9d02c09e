#include "web/frame_audio.h"

#include <algorithm>

namespace {

constexpr double toneFrequency = 150; // Hz, the desktop's beep and tone
constexpr int beepMilliseconds = 40;  // the desktop's end-of-sound beep
constexpr float amplitude = 0.25f;    // the page's volume scales it further

} // namespace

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
