#include "tools/headless/recording.h"

#include "core/little_endian.h"

#include <string_view>

namespace {

constexpr std::int16_t amplitude = 8000;

} // namespace

void SoundRecording::appendTone(std::size_t count) {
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
    if (atSample > samples_.size()) {
        samples_.resize(atSample, 0);
    }
}

bool SoundRecording::write(PendingFile& file) const {
    const auto dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
    std::vector<std::uint8_t> bytes = {'R', 'I', 'F', 'F'};
    bytes.reserve(44 + dataBytes);
    appendLittleU32(bytes, 36 + dataBytes);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    appendLittleU32(bytes, 16);
    appendLittleU16(bytes, 1); // PCM
    appendLittleU16(bytes, 1); // mono
    appendLittleU32(bytes, sampleRate);
    appendLittleU32(bytes, sampleRate * 2);
    appendLittleU16(bytes, 2);
    appendLittleU16(bytes, 16);
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    appendLittleU32(bytes, dataBytes);
    for (const std::int16_t sample : samples_) {
        appendLittleU16(bytes, static_cast<std::uint16_t>(sample));
    }
    return file.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
