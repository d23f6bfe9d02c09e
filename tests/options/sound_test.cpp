/*
 * Captures what the beep plays by having SDL's disk driver write the samples to a temporary file,
 * then measures the length and pitch of the tone in it.
 */
#include "platform/sound/sound.h"

#include <SDL.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

// The beep plays mono 16-bit samples at 44100 Hz; the disk driver writes them as they are.
constexpr double captureRate = 44100.0;

// Two bytes make one sample in the machine's own byte order; an odd last byte is dropped, and a
// file that cannot be opened gives no samples.
std::vector<std::int16_t> readSamples(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

TEST(Beep, OneToneOfTheAskedPitchAndLengthAndTheCallWaitsForIt) {
    char pattern[] = "/tmp/tavik-beep-XXXXXX";
    int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    // SDL reads both variables when it opens audio, so they must be set before the first beep.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", pattern, 1);

    auto start = std::chrono::steady_clock::now();
    beep(150, 40);
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(40));
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
    SDL_Quit(); // closes the device, so that everything it wrote is in the file

    std::vector<std::int16_t> samples = readSamples(pattern);
    unlink(pattern);
    // Silence before and after the tone is trimmed, so that only the tone is measured.
    std::size_t first = 0;
    while (first < samples.size() && samples[first] == 0) {
        ++first;
    }
    ASSERT_LT(first, samples.size()) << "no tone was captured";
    std::size_t last = samples.size() - 1;
    // Needs no lower bound, since the sample at first is known not to be zero.
    while (samples[last] == 0) {
        --last;
    }
    for (std::size_t i = first; i <= last; ++i) {
        ASSERT_NE(samples[i], 0) << "the tone is interrupted at sample " << i - first;
    }

    int signChanges = 0;
    for (std::size_t i = first + 1; i <= last; ++i) {
        signChanges += (samples[i] > 0) != (samples[i - 1] > 0);
    }
    const double seconds = static_cast<double>(last - first + 1) / captureRate;
    EXPECT_NEAR(seconds * 1000.0, 40.0, 1.0);
    // The tone has one more half-wave than sign changes. At 150 Hz, 40 ms holds 6 periods, so 11
    // changes give 12 / 2 / 0.04 = 150; one change more or less would be 12.5 Hz off and fail.
    EXPECT_NEAR((signChanges + 1) / 2.0 / seconds, 150.0, 2.0);
}

} // namespace
