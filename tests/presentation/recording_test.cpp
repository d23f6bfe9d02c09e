// The display recording and its sound track on their own: the edges a run of play reaches
// rarely (a picture still for longer than one frame's delay holds, colours that change during
// a recording, a turned rom, nothing recorded, a folder that takes no file, a link at the path) and
// the sound of each kind of frame.
#include "presentation/display_recording.h"
#include "presentation/sound_track.h"
#include "tests/support/apng_reader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename());
    }
    return names;
}

constexpr Palette redOnBlack = {0xFF000000, 0xFFFF0000, 0xFF3070FF, 0xFFFFFFFF};
constexpr Palette greenOnGrey = {0xFF404040, 0xFF00FF00, 0xFF3070FF, 0xFFFFFFFF};

class DisplayRecordingTest : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(folder);
        state.display[0] = 1; // the top left cell lit
    }
    void TearDown() override { fs::remove_all(folder); }

    // Records runs of frames of `state`, each run in its palette, at `path()`; the file read back.
    Apng record(const std::vector<std::pair<Palette, std::uint32_t>>& runs, int quarterTurns = 0) {
        DisplayRecording recording;
        std::string error;
        EXPECT_TRUE(recording.start(path(), quarterTurns, error)) << error;
        for (const auto& [palette, frames] : runs) {
            for (std::uint32_t k = 0; k < frames; ++k) {
                recording.addFrame(state, palette);
            }
        }
        EXPECT_TRUE(recording.finish(error)) << error;
        EXPECT_FALSE(recording.recording());
        return readApngFile(path());
    }

    std::string path() const { return (folder / "run.png").string(); }

    const fs::path folder =
        fs::temp_directory_path() / ("tavik-recording-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    MachineState state;
};

// A frame's delay holds at most 65535 sixtieths: a longer still picture takes several frames,
// and every displayed frame still counts.
TEST_F(DisplayRecordingTest, AStillPictureLongerThanADelayHoldsTakesMoreFrames) {
    const Apng apng = record({{redOnBlack, 65535 + 10}});
    ASSERT_EQ(apng.frames.size(), 2u);
    EXPECT_EQ(apng.frames[0].delaySixtieths, 65535u);
    EXPECT_EQ(apng.frames[1].delaySixtieths, 10u);
    EXPECT_EQ(apng.displayedFrames(), 65545u);
}

// Colours changed during a recording are a change of the picture, each frame in its own.
TEST_F(DisplayRecordingTest, ColoursChangedDuringARecordingShowInTheirFrames) {
    const Apng apng = record({{redOnBlack, 3}, {greenOnGrey, 2}, {redOnBlack, 1}});
    ASSERT_EQ(apng.frames.size(), 3u);
    EXPECT_EQ(apng.displayedFrames(), 6u);
    EXPECT_EQ(apng.colourAt(0, 0, 0), 0xFF0000u);
    EXPECT_EQ(apng.colourAt(0, 8, 0), 0x000000u);
    EXPECT_EQ(apng.colourAt(1, 0, 0), 0x00FF00u);
    EXPECT_EQ(apng.colourAt(1, 8, 0), 0x404040u);
    EXPECT_EQ(apng.colourAt(2, 0, 0), 0xFF0000u);
}

// A rom turned a quarter turn: the picture stands on its side, the top left cell at the top
// right.
TEST_F(DisplayRecordingTest, ATurnedRomIsRecordedTurned) {
    const Apng apng = record({{redOnBlack, 1}}, 1);
    EXPECT_EQ(apng.width, 256);
    EXPECT_EQ(apng.height, 512);
    ASSERT_EQ(apng.frames.size(), 1u);
    EXPECT_EQ(apng.colourAt(0, 255, 0), 0xFF0000u);
    EXPECT_EQ(apng.colourAt(0, 0, 0), 0x000000u);
}

// Nothing recorded, a folder that takes no file, or a destination that is a symbolic link or
// no regular file: refused with the reason, and what stood there is as it was.
TEST_F(DisplayRecordingTest, ARecordingThatCannotBeWrittenLeavesEverythingAsItWas) {
    const fs::path precious = folder / "precious";
    std::ofstream(precious) << "kept";
    std::ofstream(folder / "blocker") << "a file where a folder must be";
    fs::create_symlink(precious, folder / "link.png");
    ASSERT_EQ(::mkfifo((folder / "fifo.png").c_str(), 0600), 0);
    const std::set<std::string> before = namesIn(folder);
    struct Case {
        std::string name;
        std::uint32_t frames;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"run.png", 0, "no frame was recorded"},
        {"blocker/run.png", 1, "its folder cannot be opened"},
        {"link.png", 1, "it is a symbolic link"},
        {"fifo.png", 1, "it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayRecording recording;
        std::string error;
        ASSERT_TRUE(recording.start((folder / c.name).string(), 0, error));
        for (std::uint32_t k = 0; k < c.frames; ++k) {
            recording.addFrame(state, redOnBlack);
        }
        EXPECT_FALSE(recording.finish(error));
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(recording.recording());
        EXPECT_EQ(namesIn(folder), before);
        EXPECT_TRUE(fs::is_symlink(folder / "link.png"));
        std::ifstream kept(precious);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
    }
}

bool silent(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    return std::all_of(samples.begin() + static_cast<std::ptrdiff_t>(from),
                       samples.begin() + static_cast<std::ptrdiff_t>(to),
                       [](std::int16_t s) { return s == 0; });
}

// Each frame is 800 samples: the pattern given for it, the tone while on, a beep's 40 ms (1920
// samples) over the frames after it, silence otherwise.
TEST(SoundTrack, EachFrameHoldsItsOwnSound) {
    SoundTrack track;
    track.addFrame(); // frame 0: silence
    std::int16_t pattern[SoundTrack::frameSamples];
    for (std::size_t k = 0; k < std::size(pattern); ++k) {
        pattern[k] = static_cast<std::int16_t>(k % 2 == 0 ? 1000 : -1000);
    }
    track.patternFrame(pattern);
    track.addFrame(); // frame 1: the pattern
    track.setTone(true);
    track.addFrame(); // frame 2: the tone
    track.setTone(false);
    track.beep();
    for (int frame = 3; frame < 7; ++frame) { // frames 3, 4 and a part of 5 beep
        track.addFrame();
    }
    const std::vector<std::int16_t>& samples = track.samples();
    ASSERT_EQ(samples.size(), 7u * 800u);
    EXPECT_TRUE(silent(samples, 0, 800));
    EXPECT_TRUE(std::equal(pattern, pattern + 800, samples.begin() + 800));
    // 150 Hz at 48 kHz: 160 samples up, 160 down.
    EXPECT_GT(samples[1600], 0);
    EXPECT_GT(samples[1600 + 159], 0);
    EXPECT_LT(samples[1600 + 160], 0);
    EXPECT_FALSE(silent(samples, 2400, 2400 + 1920));
    EXPECT_NE(samples[2400 + 1919], 0);
    EXPECT_TRUE(silent(samples, 2400 + 1920, samples.size()));
}

} // namespace
