// tavik-headless with XO-CHIP: the printed planes, the PPM in the palette's colours, and the
// sound of a run as WAV samples, checked by the periods of their waves.

#include "tests/tools/headless/run_headless.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Plane 3 selected, a 2 x 2 sprite at (2, 1) from 0x220: plane 1 rows 80 40, plane 2 rows 80 C0.
Bytes twoPlaneRom() {
    Bytes rom = {0xF3, 0x01, 0xA2, 0x20, 0x60, 0x02, 0x61, 0x01, 0xD0, 0x12, 0x12, 0x0A};
    rom.resize(0x20, 0);
    for (const std::uint8_t byte : {0x80, 0x40, 0x80, 0xC0}) {
        rom.push_back(byte);
    }
    return rom;
}

TEST(HeadlessXoChip, PrintsEachCellsPlanesAndWritesThemInThePalettesColours) {
    const std::string rom = writeRom("planes.ch8", twoPlaneRom());
    const std::string image = temporaryPath("planes.ppm");
    const HeadlessRun run =
        runHeadless({"--profile", "xochip", "--print", "--steps", "10", "--screen", image, rom});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> rows = splitLines(run.out);
    ASSERT_EQ(rows.size(), 33u);
    EXPECT_EQ(rows[0], std::string(64, '0'));
    EXPECT_EQ(rows[1].substr(0, 5), "00300");
    EXPECT_EQ(rows[2].substr(0, 5), "00230");

    std::ifstream file(image, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    file >> magic >> width >> height >> maximum;
    file.get();
    ASSERT_EQ(magic, "P6");
    ASSERT_EQ(width, 64);
    ASSERT_EQ(height, 32);
    ASSERT_EQ(maximum, 255);
    const std::string pixels((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
    ASSERT_EQ(pixels.size(), 64u * 32u * 3u);
    const auto colourAt = [&](int x, int y) {
        const auto at = static_cast<std::size_t>((y * 64 + x) * 3);
        return static_cast<std::uint32_t>(static_cast<unsigned char>(pixels[at]) << 16 |
                                          static_cast<unsigned char>(pixels[at + 1]) << 8 |
                                          static_cast<unsigned char>(pixels[at + 2]));
    };
    // The default palette: black, the pixel colour (red), blue, white.
    EXPECT_EQ(colourAt(0, 0), 0x000000u);
    EXPECT_EQ(colourAt(2, 1), 0xFFFFFFu);
    EXPECT_EQ(colourAt(2, 2), 0x3070FFu);
    EXPECT_EQ(colourAt(3, 2), 0xFFFFFFu);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            const char digit = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            const std::uint32_t expected[] = {0x000000, 0xFF0000, 0x3070FF, 0xFFFFFF};
            ASSERT_EQ(colourAt(x, y), expected[digit - '0']) << x << "," << y;
        }
    }
}

// A poke reaches the top of XO-CHIP's memory: the sprite byte at 0xFFFF, drawn through the
// long load, lights the cells of its bits.
TEST(HeadlessXoChip, PokesReachTheTopOfMemory) {
    const std::string rom = writeRom("top.ch8", {0xF0, 0x00, 0xFF, 0xFF, 0xD0, 0x01, 0x12, 0x06});
    const HeadlessRun run = runHeadless(
        {"--profile", "xochip", "--poke", "0xFFFF=0xA0", "--print", "--steps", "5", rom});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(splitLines(run.out)[0].substr(0, 4), "1010");
}

std::vector<std::int16_t> readWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    EXPECT_GE(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    std::uint32_t rate = 0;
    std::uint16_t channels = 0, bits = 0;
    std::memcpy(&channels, bytes.data() + 22, 2);
    std::memcpy(&rate, bytes.data() + 24, 4);
    std::memcpy(&bits, bytes.data() + 34, 2);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, 48000u);
    EXPECT_EQ(bits, 16);
    std::vector<std::int16_t> samples((bytes.size() - 44) / 2);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    return samples;
}

struct SoundCase {
    const char* name;
    std::vector<std::string> options;
    Bytes rom;
    double frequency;        // of the wave while it sounds
    std::size_t firstSample; // where the sound starts
    std::size_t soundSamples;
};

void PrintTo(const SoundCase& c, std::ostream* out) {
    *out << c.name;
}

class HeadlessAudio : public testing::TestWithParam<SoundCase> {};

// The sound's frequency from its rising edges; every period is within one sample of the mean,
// so no frame edge or restart broke the wave.
TEST_P(HeadlessAudio, SoundsAtItsPitchForItsTimeWithoutSeams) {
    const SoundCase& c = GetParam();
    const std::string wav = temporaryPath(std::string(c.name) + ".wav");
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"--audio", wav, writeRom(c.name, c.rom)});
    const HeadlessRun run = runHeadless(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::int16_t> samples = readWav(wav);

    std::size_t first = samples.size(), last = 0;
    for (std::size_t k = 0; k < samples.size(); ++k) {
        if (samples[k] != 0) {
            first = std::min(first, k);
            last = k;
        }
    }
    ASSERT_LT(first, samples.size()) << "silent";
    EXPECT_EQ(first, c.firstSample);
    EXPECT_EQ(last + 1 - first, c.soundSamples);
    std::vector<std::size_t> edges;
    for (std::size_t k = first + 1; k <= last; ++k) {
        if (samples[k - 1] < 0 && samples[k] > 0) {
            edges.push_back(k);
        }
    }
    ASSERT_GE(edges.size(), 3u);
    const double period =
        static_cast<double>(edges.back() - edges.front()) / static_cast<double>(edges.size() - 1);
    EXPECT_NEAR(48000.0 / period, c.frequency, c.frequency / 200);
    for (std::size_t k = 1; k < edges.size(); ++k) {
        EXPECT_NEAR(static_cast<double>(edges[k] - edges[k - 1]), period, 1.0) << k;
    }
}

// 8 bytes 00, 8 bytes FF at 0x220, F002 and pitch 247, then the sound timer set to 10 every
// pass of a loop: one continuous 439 Hz wave for as long as the loop runs.
Bytes patternRom(bool keepSetting) {
    Bytes rom = {0xA2, 0x20, 0xF0, 0x02, 0x62, 247, 0xF2, 0x3A, 0x63, 10, 0xF3, 0x18};
    if (keepSetting) {
        rom.insert(rom.end(), {0x12, 0x0A});
    } else {
        rom.insert(rom.end(), {0x12, 0x0C});
    }
    rom.resize(0x20, 0);
    rom.insert(rom.end(), 8, 0x00);
    rom.insert(rom.end(), 8, 0xFF);
    return rom;
}

// The sound timer set to 5 once.
const Bytes fiveFrames = {0x63, 0x05, 0xF3, 0x18, 0x12, 0x04};

INSTANTIATE_TEST_SUITE_P(
    Profiles, HeadlessAudio,
    testing::Values(
        // The sound timer, set in the first frame, counts 10 frames of 800 samples.
        SoundCase{"pattern",
                  {"--profile", "xochip", "--realtime", "--steps", "3000"},
                  patternRom(false),
                  56200.0 / 128,
                  0,
                  10 * 800},
        SoundCase{"pattern kept up",
                  {"--profile", "xochip", "--realtime", "--steps", "3000"},
                  patternRom(true),
                  56200.0 / 128,
                  0,
                  30 * 800},
        // No F002: the plain square wave of 16 samples at 4000 a second.
        SoundCase{"square wave before any pattern",
                  {"--profile", "xochip", "--realtime", "--steps", "1000"},
                  fiveFrames,
                  250,
                  0,
                  5 * 800},
        SoundCase{"real-time tone",
                  {"--profile", "chip8", "--realtime", "--steps", "300"},
                  fiveFrames,
                  150,
                  0,
                  5 * 800},
        // Classic timing: the beep sounds 40 ms at the tick that ends the sound, the fifth
        // after step 2 set it; the ticks fall after steps 21, 41, ... and each of their 20 steps
        // lasts 800 / 20 samples.
        SoundCase{"classic beep", {"--steps", "400"}, fiveFrames, 150, 101 * 800 / 20, 1920}));

// The XO-CHIP demo shows all four colours and sounds for as long as it runs; its disassembly
// reads its long load and its XO-CHIP instructions.
TEST(HeadlessXoChip, TheDemoShowsFourColoursAndNeverFallsSilent) {
    const std::string wav = temporaryPath("xo-demo.wav");
    const HeadlessRun run = runHeadless({"--profile", "xochip", "--realtime", "--steps", "30000",
                                         "--print", "--audio", wav, TAVIK_XO_DEMO_ROM});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char digit : {'0', '1', '2', '3'}) {
        EXPECT_NE(run.out.find(digit), std::string::npos) << digit;
    }
    const std::vector<std::int16_t> samples = readWav(wav);
    ASSERT_GT(samples.size(), 800u * 10);
    // From the end of the first frame on, every frame sounds.
    for (std::size_t frame = 1; frame < samples.size() / 800; ++frame) {
        const auto begin = samples.begin() + static_cast<std::ptrdiff_t>(frame * 800);
        EXPECT_TRUE(std::any_of(begin, begin + 800, [](std::int16_t s) { return s != 0; }))
            << "frame " << frame;
    }

    const HeadlessRun listing =
        runHeadless({"--profile", "xochip", "--disassemble", TAVIK_XO_DEMO_ROM});
    ASSERT_EQ(listing.exitCode, 0) << listing.err;
    const std::vector<std::string> lines = splitLines(listing.out);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "xochip");
    EXPECT_EQ(lines[1].substr(0, 17), "200  F0 00 02 71 ");
    EXPECT_NE(lines[1].find("ld i, long 0x0271"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("audio"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[2].substr(0, 3), "204");
}

// A long load whose second word lies beyond the rom has no operand: its word alone is data, so
// that the listing assembles back into the rom's bytes.
TEST(HeadlessXoChip, ALongLoadCutShortByTheRomsEndIsData) {
    struct Case {
        const char* name;
        Bytes rom;
        const char* listing;
    };
    const Case cases[] = {
        {"last word", {0x00, 0xE0, 0xF0, 0x00}, "xochip\n200  00 E0  cls\n202  F0 00  dw 0xF000\n"},
        {"before an odd byte",
         {0xF0, 0x00, 0x12},
         "xochip\n200  F0 00  dw 0xF000\n202  12     db 0x12\n"},
        {"whole", {0xF0, 0x00, 0x12, 0x34}, "xochip\n200  F0 00 12 34  ld i, long 0x1234\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HeadlessRun run =
            runHeadless({"--profile", "xochip", "--disassemble", writeRom(c.name, c.rom)});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, c.listing);
    }
}

} // namespace
