// The core's sound: 800 stereo sample frames a video frame, sounding while the sound timer runs.

#include "tests/libretro/libretro_frontend.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Sets the sound timer to 3, then waits: three frames sound, the rest are silent.
const std::vector<std::uint8_t> threeFramesOfSound = {0x6A, 0x03, 0xFA, 0x18, 0x12, 0x04};

struct SoundCase {
    const char* name;
    std::string profile;
};

// GoogleTest prints a parameter through this operator; without it a failing case would be shown as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const SoundCase& c) {
    return out << c.name;
}

class LibretroSound : public testing::TestWithParam<SoundCase> {};

TEST_P(LibretroSound, SoundsWhileTheSoundTimerRunsOnBothChannels) {
    LibretroFrontend frontend;
    frontend.optionValues = {{"tavik_profile", GetParam().profile}};
    ASSERT_TRUE(frontend.load(threeFramesOfSound));
    constexpr int frames = 6;
    frontend.runFrames(frames);
    // Six frames of exactly 800 must have arrived before the loop below slices the audio, or its
    // iterators could run past the end.
    ASSERT_EQ(frontend.audioFrames, std::vector<std::size_t>(frames, 800));
    for (int frame = 0; frame < frames; ++frame) {
        // The two channels are interleaved, so 800 stereo frames are 1600 values: frame 2 covers
        // values 3200 to 4799.
        const auto begin = frontend.audio.begin() + frame * 1600;
        const auto end = begin + 1600;
        const bool sounding = std::any_of(begin, end, [](std::int16_t s) { return s != 0; });
        // The timer starts at 3, so frames 0, 1 and 2 sound and 3 to 5 are all zeros.
        EXPECT_EQ(sounding, frame < 3) << "frame " << frame;
        // Steps from pair to pair, one value for each channel.
        for (auto sample = begin; sample != end; sample += 2) {
            ASSERT_EQ(sample[0], sample[1]) << "frame " << frame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, LibretroSound,
                         testing::Values(SoundCase{"TheTone", "chip8"},
                                         SoundCase{"XoChipsPattern", "xochip"}),
                         [](const testing::TestParamInfo<SoundCase>& info) {
                             // Becomes part of the test's name, so it may hold only letters,
                             // digits and underscores.
                             return std::string(info.param.name);
                         });

} // namespace
