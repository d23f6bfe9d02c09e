#include "tools/headless/recording.h"

#include "tools/headless/output.h"

#include <cstdio>

namespace {

constexpr std::int16_t amplitude = 8000;

void putU16(std::FILE* file, std::uint32_t value) {
    std::fputc(static_cast<int>(value & 0xFF), file);
    std::fputc(static_cast<int>((value >> 8) & 0xFF), file);
}

void putU32(std::FILE* file, std::uint32_t value) {
    putU16(file, value & 0xFFFF);
    putU16(file, value >> 16);
}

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

bool SoundRecording::write(const char* path) const {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const auto dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
    std::fputs("RIFF", file);
    putU32(file, 36 + dataBytes);
    std::fputs("WAVEfmt ", file);
    putU32(file, 16);
    putU16(file, 1); // PCM
    putU16(file, 1); // mono
    putU32(file, sampleRate);
    putU32(file, sampleRate * 2);
    putU16(file, 2);
    putU16(file, 16);
    std::fputs("data", file);
    putU32(file, dataBytes);
    for (const std::int16_t sample : samples_) {
        putU16(file, static_cast<std::uint16_t>(sample));
    }
    return closeWrittenFile(file);
}
