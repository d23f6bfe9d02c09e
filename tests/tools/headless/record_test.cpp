// tavik-headless --record: the animated PNG of the run's display read back frame by frame (its
// size, its frames and their delays, each cell's colour) and the WAV beside it, as long as the
// frames.
#include "tests/support/apng_reader.h"
#include "tests/tools/headless/run_headless.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t red = 0xFF0000; // the default pixel colour
constexpr std::uint32_t blue = 0x3070FF;
constexpr std::uint32_t white = 0xFFFFFF;
constexpr std::size_t wavHeader = 44;
constexpr std::size_t frameSamples = 800;

Bytes wholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A pixel of a recorded frame and the colour it must have.
struct Pixel {
    std::size_t frame;
    int x, y;
    std::uint32_t colour;
};

struct RecordCase {
    const char* name;
    std::vector<std::string> options;
    Bytes rom;
    std::uint64_t displayedFrames;
    std::size_t storedFrames;
    std::vector<Pixel> pixels;
};

// The digit 0 of the small font at the top left (its rows F0 90 90 90 F0): cells 0-3 of the top
// row lit, cell 1 of the second row dark. A cell of the 64 x 32 mode is 8 x 8 pixels, one of the
// 128 x 64 mode 4 x 4.
const RecordCase recordCases[] = {
    {"a still picture in real time: one frame for all",
     {"--realtime", "--frames", "30"},
     {0xF0, 0x29, 0xD0, 0x05, 0x12, 0x04}, // LD F, V0; DRW V0, V0, 5; JP self
     30,
     1,
     {{0, 0, 0, red}, {0, 31, 7, red}, {0, 32, 0, black}, {0, 8, 8, black}, {0, 0, 8, red}}},
    {"classic timing: a frame for each timer tick",
     {"--steps", "400", "--delay", "20"},
     {0xF0, 0x29, 0xD0, 0x05, 0x12, 0x04},
     20,
     1,
     {{0, 0, 0, red}, {0, 32, 0, black}}},
    {"a sprite drawn and erased frame by frame: every frame its own",
     {"--profile", "chip8", "--realtime", "--frames", "30"},
     {0xF0, 0x29, 0xD0, 0x05, 0x12, 0x02}, // the display wait draws once a frame
     30,
     30,
     {{0, 0, 0, red}, {1, 0, 0, black}, {2, 0, 0, red}, {29, 0, 0, black}}},
    {"no step at all: one frame of the display as the rom starts",
     {"--steps", "0"},
     {0xF0, 0x29, 0xD0, 0x05, 0x12, 0x04},
     1,
     1,
     {{0, 0, 0, black}}},
    {"the 128 x 64 mode fills the same picture with smaller cells",
     {"--profile", "schip1.1", "--realtime", "--frames", "10"},
     {0x00, 0xFF, 0xF0, 0x29, 0xD0, 0x05, 0x12, 0x06}, // HIGH; LD F, V0; DRW; JP self
     10,
     1,
     {{0, 0, 0, red}, {0, 15, 3, red}, {0, 16, 0, black}, {0, 4, 4, black}, {0, 0, 4, red}}},
    {"XO-CHIP's planes in their four colours",
     {"--profile", "xochip", "--realtime", "--frames", "5"},
     // LD V2, 2; PLANE 1; LD F, V0; DRW V0, V0, 5; PLANE 2; DRW V2, V0, 5; JP self
     {0x62, 0x02, 0xF1, 0x01, 0xF0, 0x29, 0xD0, 0x05, 0xF2, 0x01, 0xD2, 0x05, 0x12, 0x0C},
     5,
     1,
     {{0, 1, 1, red}, {0, 17, 1, white}, {0, 33, 1, blue}, {0, 49, 1, black}}},
};

TEST(HeadlessRecord, TheAnimatedPngHoldsEveryFrameInItsColoursAndTheWavIsAsLong) {
    for (const RecordCase& c : recordCases) {
        SCOPED_TRACE(c.name);
        const std::string picture = temporaryPath("record.png");
        std::filesystem::remove(picture);
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"--record", picture, writeRom("record.ch8", c.rom)});
        const HeadlessRun run = runHeadless(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "");

        const Apng apng = readApngFile(picture);
        EXPECT_EQ(apng.width, 512);
        EXPECT_EQ(apng.height, 256);
        EXPECT_EQ(apng.displayedFrames(), c.displayedFrames);
        EXPECT_EQ(apng.frames.size(), c.storedFrames);
        for (const Pixel& pixel : c.pixels) {
            if (pixel.frame < apng.frames.size()) {
                EXPECT_EQ(apng.colourAt(pixel.frame, pixel.x, pixel.y), pixel.colour)
                    << "frame " << pixel.frame << " at " << pixel.x << ", " << pixel.y;
            } else {
                ADD_FAILURE() << "no frame " << pixel.frame;
            }
        }
        const Bytes wav = wholeFile(temporaryPath("record.wav"));
        EXPECT_EQ(wav.size(), wavHeader + c.displayedFrames * frameSamples * 2);
    }
}

// The recording's sound is the run's sound, sample for sample: here the tone of a sound timer
// set to 10 frames, as --audio writes it.
TEST(HeadlessRecord, TheRecordingsSoundIsTheRunsSound) {
    const std::string rom = writeRom("tone.ch8", {0x60, 0x0A, 0xF0, 0x18, 0x12, 0x04});
    const std::string audio = temporaryPath("tone-audio.wav");
    const std::string picture = temporaryPath("tone.apng");
    const HeadlessRun run =
        runHeadless({"--realtime", "--frames", "20", "--audio", audio, "--record", picture, rom});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Bytes recorded = wholeFile(temporaryPath("tone.wav"));
    EXPECT_EQ(recorded.size(), wavHeader + 20 * frameSamples * 2);
    EXPECT_EQ(recorded, wholeFile(audio));
    EXPECT_EQ(readApngFile(picture).displayedFrames(), 20u);
}

// A recording that cannot be written is refused before the run, and one named as its own sound
// file would be is refused as an argument.
TEST(HeadlessRecord, ARecordingThatCannotBeWrittenIsRefused) {
    const std::string rom = writeRom("exit.ch8", {0x00, 0xFD});
    const std::string missing = temporaryPath("no/such/folder/run.png");
    const HeadlessRun unwritable = runHeadless({"--print", "--record", missing, rom});
    EXPECT_EQ(unwritable.exitCode, 2);
    EXPECT_EQ(unwritable.out, "") << "nothing ran";
    EXPECT_EQ(unwritable.err.rfind("tavik-headless: cannot write " + missing + ": ", 0), 0u)
        << unwritable.err;

    const HeadlessRun named = runHeadless({"--record", temporaryPath("run.wav"), rom});
    EXPECT_EQ(named.exitCode, 2);
    EXPECT_NE(named.err.find("for --record"), std::string::npos) << named.err;
}

} // namespace
