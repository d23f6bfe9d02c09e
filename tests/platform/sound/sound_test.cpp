#include "platform/sound/sound.h"
#include "tests/support/audio_capture.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Sends the sound of the next device SDL opens to a new empty file, named after `name`; its
// path, or empty when no file could be made.
std::string recordToNewFile(const std::string& name) {
    std::string path = "/tmp/tavik-" + name + "-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) {
        return {};
    }
    close(fd);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    return path;
}

// How many silent samples come before the first sound.
std::size_t leadingSilence(const std::vector<std::int16_t>& samples) {
    const auto sound = std::find_if(samples.begin(), samples.end(),
                                    [](std::int16_t sample) { return sample != 0; });
    return static_cast<std::size_t>(sound - samples.begin());
}

// Frames queued one after another come out as one run of samples, in order, without a gap at
// their edges, after the lead of silence.
TEST(QueuedSamples, FramesPlayInOrderWithoutGaps) {
    const std::string recording = recordToNewFile("queue");
    ASSERT_FALSE(recording.empty());

    std::vector<std::int16_t> sent;
    for (int frame = 0; frame < 3; ++frame) {
        std::vector<std::int16_t> samples(queuedSampleRate / 60);
        for (std::size_t k = 0; k < samples.size(); ++k) {
            samples[k] = static_cast<std::int16_t>(1 + (frame * samples.size() + k) % 1000);
        }
        queueSamples(samples.data(), samples.size());
        sent.insert(sent.end(), samples.begin(), samples.end());
    }
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
    SDL_Delay(200); // the disk driver plays at the device's pace
    SDL_Quit();

    std::vector<std::int16_t> samples = readSamples(recording);
    unlink(recording.c_str());
    const std::size_t first = leadingSilence(samples);
    ASSERT_GE(samples.size(), first + sent.size());
    EXPECT_GE(first, queuedSampleRate / 60) << "the lead of silence";
    EXPECT_TRUE(std::equal(sent.begin(), sent.end(), samples.begin() + first));
}

TEST(Beep, OneToneOfTheAskedPitchAndLengthAndTheCallWaitsForIt) {
    const std::string recording = recordToNewFile("beep");
    ASSERT_FALSE(recording.empty());

    auto start = std::chrono::steady_clock::now();
    beep(150, 40);
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(40));
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
    SDL_Quit(); // closes the device, so that everything it wrote is in the file

    std::vector<std::int16_t> samples = readSamples(recording);
    unlink(recording.c_str());
    const std::size_t first = leadingSilence(samples);
    ASSERT_LT(first, samples.size()) << "no tone was captured";
    std::size_t last = samples.size() - 1;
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
    EXPECT_NEAR((signChanges + 1) / 2.0 / seconds, 150.0, 2.0);
}

// Waits, however slow the machine, until the recording holds `count` samples and then gives
// them; a recording that stops growing fails the test instead of hanging it.
std::vector<std::int16_t> samplesOnceThereAre(const std::string& path, std::size_t count) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::vector<std::int16_t> samples = readSamples(path);
    while (samples.size() < count && std::chrono::steady_clock::now() < giveUp) {
        SDL_Delay(5);
        samples = readSamples(path);
    }
    EXPECT_GE(samples.size(), count) << "the device stopped taking samples";
    return samples;
}

std::size_t loudSamples(const std::vector<std::int16_t>& samples, std::size_t from) {
    std::size_t loud = 0;
    for (std::size_t i = from; i < samples.size(); ++i) {
        loud += samples[i] != 0;
    }
    return loud;
}

// The tone sounds after startTone has returned and until stopTone, as long as the caller keeps
// it going; a second start sounds again. Both calls come back while the device plays on.
TEST(Tone, SoundsFromStartToStopWhileTheCallerRunsOn) {
    const std::string recording = recordToNewFile("tone");
    ASSERT_FALSE(recording.empty());
    constexpr std::size_t tenthOfASecond = 4410;

    std::size_t recorded = 0;
    std::vector<std::size_t> loudWhileOn;
    for (int sound = 0; sound < 2; ++sound) {
        startTone(150);
        // The device thread records the tone while this thread waits for it: startTone did not.
        std::vector<std::int16_t> samples = samplesOnceThereAre(recording, recorded);
        const std::size_t from = samples.size();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (loudSamples(samples, from) < 2 * tenthOfASecond &&
               std::chrono::steady_clock::now() < giveUp) {
            SDL_Delay(5);
            samples = readSamples(recording);
        }
        loudWhileOn.push_back(loudSamples(samples, from));
        stopTone();
        recorded = samples.size() + 2 * tenthOfASecond;
        samples = samplesOnceThereAre(recording, recorded);
        // Once stopped, the tone has ended within one device buffer and a file write.
        const std::size_t settled = samples.size() - tenthOfASecond;
        ASSERT_EQ(
            loudSamples(std::vector<std::int16_t>(
                            samples.begin() + static_cast<std::ptrdiff_t>(settled), samples.end()),
                        0),
            0u)
            << "the tone went on after stopTone";
    }
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
    SDL_Quit();

    const std::vector<Tone> runs = findTones(readSamples(recording), 1);
    unlink(recording.c_str());
    ASSERT_EQ(runs.size(), 2u) << "each sound is one unbroken tone";
    for (std::size_t sound = 0; sound < runs.size(); ++sound) {
        EXPECT_GE(runs[sound].length, loudWhileOn[sound]);
        EXPECT_NEAR(runs[sound].frequency, 150.0, 2.0);
    }
}

} // namespace
