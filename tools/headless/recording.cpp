/*
 * Appends a run's sound to one growing vector whose length is also the time reached, so calls must
 * come in time order. A frame, sounding or silent, adds exactly 800 samples; beeps are placed by
 * first padding with silence.
 */
#include "tools/headless/recording.h"

#include "presentation/wav_file.h"

#include <string_view>

namespace {

constexpr std::int16_t amplitude = 8000;

} // namespace

void SoundRecording::appendTone(std::size_t count) {
    // The old end is kept as an index, since resize may move the buffer and leave an earlier
    // pointer dangling.
    const std::size_t start = samples_.size();
    samples_.resize(start + count);
    tone_.render(samples_.data() + start, count, sampleRate, amplitude);
}

void SoundRecording::recordFrame(Machine& machine, bool sounding) {
    if (!sounding) {
        samples_.resize(samples_.size() + frameSamples, 0);
        tone_.restart();
        return;
    }
    if (!profileInfo(machine.profile).xoChip) {
        appendTone(frameSamples);
        return;
    }
    const std::size_t start = samples_.size();
    samples_.resize(start + frameSamples);
    renderPattern(machine, samples_.data() + start, frameSamples, sampleRate, amplitude);
}

void SoundRecording::recordBeep(std::uint64_t atSample) {
    extendTo(atSample);
    tone_.restart();
    appendTone(beepSamples(sampleRate));
}

void SoundRecording::extendTo(std::uint64_t atSample) {
    // Samples are never cut: with 1920 held, a beep at 800 starts at 1920, behind the last one.
    if (atSample > samples_.size()) {
        samples_.resize(atSample, 0);
    }
}

bool SoundRecording::write(PendingFile& file) const {
    const std::vector<std::uint8_t> bytes = wavFile(samples_, sampleRate);
    return file.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
