// tavik-headless --screen: the PBM image of the display in view, in both modes.

#include "tests/tools/headless/run_headless.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct ImageCase {
    const char* name;
    Bytes rom;
    int width;
    int height;
};

void PrintTo(const ImageCase& c, std::ostream* out) {
    *out << c.name;
}

class HeadlessScreenImage : public testing::TestWithParam<ImageCase> {};

// The PBM and the printed screen show the same cells.
TEST_P(HeadlessScreenImage, IsAValidPbmOfTheDisplayInView) {
    const std::string rom = writeRom(GetParam().name, GetParam().rom);
    const std::string image = temporaryPath(std::string(GetParam().name) + ".pbm");
    const HeadlessRun run = runHeadless({"--print", "--steps", "20", "--screen", image, rom});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto rows = splitLines(run.out);
    rows.pop_back();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(GetParam().height));

    std::ifstream file(image, std::ios::binary);
    std::string magic;
    int width = 0, height = 0;
    file >> magic >> width >> height;
    file.get();
    ASSERT_EQ(magic, "P4");
    ASSERT_EQ(width, GetParam().width);
    ASSERT_EQ(height, GetParam().height);
    const std::string pixels((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width / 8 * height));
    int lit = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto byte = static_cast<unsigned char>(
                pixels[static_cast<std::size_t>(y * (width / 8) + x / 8)]);
            const bool black = (byte >> (7 - x % 8) & 1) != 0;
            EXPECT_EQ(black, rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
                << "cell " << x << "," << y;
            lit += black;
        }
    }
    EXPECT_GT(lit, 0);
}

// 6005 6103: V0 = 5, V1 = 3; F029 D015 draws the glyph of digit 5 at (5, 3); with 00FF first
// the same glyph lands on the 128 x 64 screen, and a second at (125, 61) runs off its edge.
INSTANTIATE_TEST_SUITE_P(
    Modes, HeadlessScreenImage,
    testing::Values(ImageCase{"low", {0x60, 0x05, 0x61, 0x03, 0xF0, 0x29, 0xD0, 0x15}, 64, 32},
                    ImageCase{"high",
                              {0x00, 0xFF, 0x60, 0x05, 0x61, 0x03, 0xF0, 0x29, 0xD0, 0x15, 0x62,
                               0x7D, 0x63, 0x3D, 0xD2, 0x35},
                              128,
                              64}));

} // namespace
