/*
 * Fills one buffer with a video frame's sound: tone, pattern or silence, each overwriting the
 * frame before. Sound is made in mono, then spread() doubles it.
 */
#include "libretro/stereo_audio.h"

#include <algorithm>
#include <iterator>

namespace {

// A quarter of full scale, as the desktop plays it, leaving the front end room to mix.
constexpr std::int16_t amplitude = 8192;

} // namespace

// skip() moves on from where the wave stands, so it must first go back to its start.
void StereoAudio::placeTone(std::uint64_t position) {
    tone_.restart();
    tone_.skip(position);
    tonePosition_ = position;
}

void StereoAudio::renderTone(bool sounding) {
    // Counted before the branch, as the wave moves on 800 samples whether heard or not.
    tonePosition_ += framesPerVideoFrame;
    if (!sounding) {
        tone_.skip(framesPerVideoFrame);
        renderSilence();
        return;
    }
    std::int16_t mono[framesPerVideoFrame];
    tone_.render(mono, framesPerVideoFrame, sampleRate, amplitude);
    spread(mono);
}

void StereoAudio::renderPattern(MachineState& state, bool sounding) {
    if (!sounding) {
        renderSilence();
        return;
    }
    std::int16_t mono[framesPerVideoFrame];
    ::renderPattern(state, mono, framesPerVideoFrame, sampleRate, amplitude);
    spread(mono);
}

void StereoAudio::renderSilence() {
    std::fill(std::begin(stereo_), std::end(stereo_), std::int16_t{0});
}

// Sample 1 lands in slots 2 and 3.
void StereoAudio::spread(const std::int16_t* mono) {
    for (std::size_t i = 0; i < framesPerVideoFrame; ++i) {
        stereo_[2 * i] = mono[i];
        stereo_[2 * i + 1] = mono[i];
    }
}
