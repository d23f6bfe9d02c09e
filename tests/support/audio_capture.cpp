/*
 * Turns a raw recording into samples, then into tones that a test can compare by start, length and
 * pitch. The scan walks from one loud sample to the next and closes a tone once the silence after
 * it grows too long. Silence at either end is not part of a tone.
 */
#include "tests/support/audio_capture.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

// A file that cannot be opened gives an empty result, and an odd last byte is dropped.
std::vector<std::int16_t> readSamples(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
    std::vector<std::int16_t> samples(bytes.size() / 2);
    if (!samples.empty()) {
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    }
    return samples;
}

std::vector<Tone> findTones(const std::vector<std::int16_t>& samples, std::size_t joinedSilence) {
    // Below this a sample counts as silence; the tone's own samples are far louder.
    constexpr int loud = 1000;
    std::vector<Tone> tones;
    std::size_t i = 0;
    while (i < samples.size()) {
        if (std::abs(samples[i]) < loud) {
            ++i;
            continue;
        }
        std::size_t last = i;
        std::size_t firstChange = 0;
        std::size_t lastChange = 0;
        int changes = 0;
        for (std::size_t j = i + 1; j < samples.size() && j - last <= joinedSilence; ++j) {
            if (std::abs(samples[j]) < loud) {
                continue;
            }
            if ((samples[j] < 0) != (samples[last] < 0)) {
                firstChange = changes == 0 ? j : firstChange;
                lastChange = j;
                ++changes;
            }
            last = j;
        }
        // Sign changes at 50, 100 and 150 give (150 - 50) / 2 = 50 samples, so 44100 / 100 = 441
        // Hz. Fewer than two changes give frequency 0.
        const double halfPeriod =
            changes > 1 ? static_cast<double>(lastChange - firstChange) / (changes - 1) : 0;
        tones.push_back({i, last + 1 - i, halfPeriod > 0 ? captureRate / (2 * halfPeriod) : 0});
        i = last + 1;
    }
    return tones;
}
