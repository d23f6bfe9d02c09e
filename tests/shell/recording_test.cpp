// The recording key of a running rom: Control with F12 starts a recording and, pressed again,
// writes it and says where; the menu ends one too. The animated PNG is read back (its frames,
// its size, the colours on screen) and the WAV beside it is as long as the frames, with the
// rom's sound where it sounded.
#include "presentation/notice.h"
#include "presentation/overlay.h"
#include "shell/app/frame_pacer.h"
#include "shell/app/main_loop.h"
#include "shell/app/program.h"
#include "shell/menu/menu.h"
#include "shell/play/recording_key.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/apng_reader.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Time passes only when the loop sleeps, so each pass of a real-time rom is one frame at once.
class FakeClock final : public FrameClock {
  public:
    TimePoint now() override { return time; }
    void sleepUntil(TimePoint deadline) override { time = std::max(time, deadline); }
    TimePoint time{std::chrono::hours(1)};
};

// LD V0, 10; LD ST, V0; LD F, V1; DRW V1, V1, 5; JP self: the tone for the first 10 frames, and
// the digit 0 at the top left from the first frame on.
const std::vector<std::uint8_t> toneAndDigitRom = {0x60, 0x0A, 0xF0, 0x18, 0xF1,
                                                   0x29, 0xD1, 0x15, 0x12, 0x08};
constexpr std::uint32_t pixelColour = 0x12A0C3;
constexpr std::size_t frameSamples = 800;
constexpr std::size_t wavHeader = 44;

class RecordingTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        setFrameClock(program, clock);
        program.playSettings.timing = Timing::realTime;
        program.settings.pixelColor = 0xFF000000 | pixelColour;
        ASSERT_TRUE(startRom(program, writeRom(toneAndDigitRom).c_str()));
    }
    void TearDown() override {
        setFrameClock(program, program.frameClock);
        ShellTest::TearDown();
    }

    void pressRecordingKey() {
        pushKey(SDL_SCANCODE_LCTRL, SDL_KEYDOWN);
        pressKey(SDL_SCANCODE_F12);
        pushKey(SDL_SCANCODE_LCTRL, SDL_KEYUP);
    }

    // Runs passes up to the feedback that tells where the recording went; the picture's path.
    std::string writtenRecording() {
        // Over a running rom the text is a notice; at the menu, a message.
        std::string text;
        EXPECT_TRUE(runPassesUntil([&] {
            text = emulating() ? program.surround.notice.text()
                               : std::string(program.screen.overlay.messageText);
            return text.rfind("Recording written", 0) == 0;
        }));
        const std::string start =
            "Recording written to\n" +
            (folder / "data" / "Brannick" / "Tavik" / "screenshots").string() + "/tavik-recording-";
        EXPECT_EQ(text.rfind(start, 0), 0u) << text;
        const std::size_t firstBreak = text.find('\n');
        const std::size_t soundLine = text.find("\nand ");
        if (firstBreak == std::string::npos || soundLine == std::string::npos) {
            ADD_FAILURE() << "no paths in " << text;
            return {};
        }
        const std::string picture = text.substr(firstBreak + 1, soundLine - firstBreak - 1);
        EXPECT_EQ(text.substr(soundLine + 5), fs::path(picture).replace_extension(".wav").string());
        return picture;
    }

    FakeClock clock;
};

std::vector<std::int16_t> wavSamples(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    EXPECT_GE(bytes.size(), wavHeader);
    std::vector<std::int16_t> samples((bytes.size() - std::min(bytes.size(), wavHeader)) / 2);
    std::copy_n(bytes.data() + wavHeader, samples.size() * 2,
                reinterpret_cast<char*>(samples.data()));
    return samples;
}

bool silent(const std::vector<std::int16_t>& samples, std::size_t frame) {
    const auto begin = samples.begin() + static_cast<std::ptrdiff_t>(frame * frameSamples);
    return std::all_of(begin, begin + frameSamples, [](std::int16_t s) { return s == 0; });
}

TEST_F(RecordingTest, TheRecordingKeyRecordsEveryFrameInTheColoursOnScreenWithItsSound) {
    pressRecordingKey();
    runPasses(30);
    EXPECT_TRUE(program.recording.on());
    EXPECT_TRUE(emulating());
    pressRecordingKey();
    const std::string picture = writtenRecording();
    EXPECT_FALSE(program.recording.on());
    EXPECT_TRUE(emulating()) << "the rom runs on";

    const Apng apng = readApngFile(picture);
    EXPECT_EQ(apng.width, 512);
    EXPECT_EQ(apng.height, 256);
    // A frame for each of the 30 passes, the one that took the first press among them (the one
    // that took the second ended the recording first); the digit shows in all of them: one
    // frame stored for them all.
    EXPECT_EQ(apng.displayedFrames(), 30u);
    ASSERT_EQ(apng.frames.size(), 1u);
    EXPECT_EQ(apng.colourAt(0, 0, 0), pixelColour);
    EXPECT_EQ(apng.colourAt(0, 31, 7), pixelColour);
    EXPECT_EQ(apng.colourAt(0, 32, 0), 0x000000u);
    EXPECT_EQ(apng.colourAt(0, 8, 8), 0x000000u);

    const std::vector<std::int16_t> samples =
        wavSamples(fs::path(picture).replace_extension(".wav"));
    ASSERT_EQ(samples.size(), apng.displayedFrames() * frameSamples);
    for (std::size_t frame = 0; frame < apng.displayedFrames(); ++frame) {
        EXPECT_EQ(silent(samples, frame), frame >= 10) << "frame " << frame;
    }
}

// Back at the menu the recording ends and is written, and the next rom starts none.
TEST_F(RecordingTest, TheMenuEndsTheRecording) {
    pressRecordingKey();
    runPasses(5);
    pressKey(SDL_SCANCODE_ESCAPE);
    const std::string picture = writtenRecording();
    EXPECT_FALSE(program.recording.on());
    EXPECT_FALSE(emulating());
    // The 5 passes, and the frame of the pass that took Escape: it ran before the menu came.
    EXPECT_EQ(readApngFile(picture).displayedFrames(), 6u);
}

} // namespace
