#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What SDL's disk audio driver recorded: the samples that would have been played, raw signed
// 16-bit mono at the beep's 44100 Hz, silence included.
inline constexpr double captureRate = 44100.0;

std::vector<std::int16_t> readSamples(const std::string& path);

// One tone of a recording: where it starts and how long it lasts, in samples, and its pitch
// from the mean distance between its first and last sign change (so that the part periods at
// its ends do not count).
struct Tone {
    std::size_t start;
    std::size_t length;
    double frequency;

    double milliseconds() const { return static_cast<double>(length) * 1000.0 / captureRate; }
};

// The tones of `samples`: runs of sound that silences of fewer than `joinedSilence` samples do
// not break (1: any silent sample ends a tone).
std::vector<Tone> findTones(const std::vector<std::int16_t>& samples, std::size_t joinedSilence);
