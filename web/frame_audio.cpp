/*
 * Fills one buffer with a sixtieth of a second of sound, either from the machine's pattern or from
 * a running square wave that is muted sample by sample. Both ways render 16-bit samples first and
 * scale them to floats, and both return how many samples of the buffer are valid.
 */
#include "web/frame_audio.h"

#include "core/sound_pattern.h"

#include <algorithm>

namespace {

constexpr float amplitude = 0.25f; // the page's volume scales it further
constexpr float fullScale = 32768.0f;
// The same in 16-bit samples, which the core renders.
constexpr auto sampleAmplitude = static_cast<std::int16_t>(amplitude * fullScale);

} // namespace

int FrameAudio::renderPattern(int sampleRate, MachineState& state, bool sounding) {
    const int rate = std::clamp(sampleRate, 8000, maxSampleRate);
    // Whole samples only: 44100 gives 735, and the largest rate gives 3200, exactly the capacity
    // of both buffers.
    const int count = rate / framesPerSecond;
    if (!sounding) {
        std::fill(samples_, samples_ + count, 0.0f);
        return count;
    }
    std::int16_t pattern[capacity];
    ::renderPattern(state, pattern, static_cast<std::size_t>(count),
                    static_cast<std::uint32_t>(rate), sampleAmplitude);
    for (int i = 0; i < count; ++i) {
        samples_[i] = static_cast<float>(pattern[i]) / fullScale;
    }
    return count;
}

int FrameAudio::render(int sampleRate, bool toneOn, std::uint32_t newBeeps) {
    const int rate = std::clamp(sampleRate, 8000, maxSampleRate);
    const int count = rate / framesPerSecond;
    // A new beep restarts the countdown instead of adding to it, so several in one frame sound as
    // one. At 48000 its 40 ms are 1920 samples, or 2.4 frames.
    if (newBeeps != 0) {
        beepSamplesLeft_ = static_cast<int>(beepSamples(static_cast<std::uint32_t>(rate)));
    }
    // The wave runs on through the silences, so that its edges stay where they were.
    std::int16_t wave[capacity];
    tone_.render(wave, static_cast<std::size_t>(count), static_cast<std::uint32_t>(rate),
                 sampleAmplitude);
    for (int i = 0; i < count; ++i) {
        const bool sounding = toneOn || beepSamplesLeft_ > 0;
        samples_[i] = sounding ? static_cast<float>(wave[i]) / fullScale : 0.0f;
        if (beepSamplesLeft_ > 0) {
            --beepSamplesLeft_;
        }
    }
    return count;
}
