// The options that take effect at once, while the rom runs: the colours, Reduce flicker, the
// buzzer colour and the instructions per frame.

#include "play/phosphor.h"
#include "tests/libretro/libretro_frontend.h"
#include "tests/libretro/test_roms.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// Which pixels differ from the top-left corner's (dark in these roms): the cells lit.
std::vector<bool> litCells(const LibretroFrontend::Frame& frame) {
    std::vector<bool> lit;
    for (std::uint32_t pixel : frame.pixels) {
        lit.push_back(pixel != frame.pixels[0]);
    }
    return lit;
}

std::set<std::uint32_t> colours(const LibretroFrontend::Frame& frame) {
    return {frame.pixels.begin(), frame.pixels.end()};
}

TEST(LibretroColorsOption, ANewSchemeColoursTheNextFrameAndLightsTheSameCells) {
    LibretroFrontend frontend;
    frontend.optionValues = {{"tavik_profile", "chip8"}, {"tavik_colors", "white"}};
    ASSERT_TRUE(frontend.load(keyDigitsRom));
    frontend.keyboard(RETROK_w, true);
    frontend.runFrames(20);
    const LibretroFrontend::Frame white = frontend.frames.back();
    for (const char* scheme : {"green", "amber", "tavik", "rom"}) {
        frontend.setOption("tavik_colors", scheme);
        frontend.run();
        const LibretroFrontend::Frame shown = frontend.frames.back();
        EXPECT_EQ(litCells(shown), litCells(white)) << scheme;
        EXPECT_NE(colours(shown), colours(white)) << scheme;
        EXPECT_EQ(colours(shown).size(), 2u) << scheme; // one plane: dark and lit
    }
}

// Draws a 4 x 5 block with XOR at the top left once a frame: lit in one frame, gone in the next.
const std::vector<std::uint8_t> blinkingRom = {0xA2, 0x06, 0xD0, 0x15, 0x12, 0x02,
                                               0xF0, 0x90, 0x90, 0x90, 0xF0};

// Whether each frame shows the block.
std::vector<bool> blockShown(const LibretroFrontend& frontend) {
    std::vector<bool> shown;
    for (const LibretroFrontend::Frame& frame : frontend.frames) {
        shown.push_back(frame.pixels[0] != frame.pixels[frame.width * frame.height - 1]);
    }
    return shown;
}

TEST(LibretroFlickerOption, KeepsAnErasedCellLitForOneFrameFromTheNextFrameOn) {
    LibretroFrontend frontend;
    frontend.optionValues = {{"tavik_profile", "chip8"}};
    ASSERT_TRUE(frontend.load(blinkingRom));
    frontend.runFrames(4);
    EXPECT_EQ(blockShown(frontend), (std::vector<bool>{true, false, true, false}));

    frontend.setOption("tavik_reduce_flicker", "enabled");
    frontend.frames.clear();
    frontend.runFrames(4);
    EXPECT_EQ(blockShown(frontend), (std::vector<bool>{true, true, true, true}));

    frontend.setOption("tavik_reduce_flicker", "disabled");
    frontend.frames.clear();
    frontend.runFrames(2);
    EXPECT_EQ(blockShown(frontend), (std::vector<bool>{true, false}));
}

// Draws the block once, erases it in the next frame and then waits: what its place shows in
// each frame as it goes dark.
const std::vector<std::uint8_t> vanishingRom = {0xA2, 0x08, 0xD0, 0x15, 0xD0, 0x15, 0x12,
                                                0x06, 0xF0, 0x90, 0x90, 0x90, 0xF0};

std::vector<std::uint32_t> blockColours(const LibretroFrontend& frontend) {
    std::vector<std::uint32_t> shown;
    for (const LibretroFrontend::Frame& frame : frontend.frames) {
        shown.push_back(frame.pixels[0] & 0xFFFFFF);
    }
    return shown;
}

TEST(LibretroFlickerOption, EachValueDrawsACellThatGoesDarkItsOwnWay) {
    constexpr std::uint32_t lit = 0xFFFFFF; // the white scheme's
    constexpr std::uint32_t dark = 0x000000;
    const auto faded = [](std::uint8_t glow) {
        return phosphorColor(0xFF000000, 0xFFFFFFFF, glow) & 0xFFFFFF;
    };
    struct Case {
        const char* value;
        std::vector<std::uint32_t> colours;
    };
    const Case cases[] = {
        {"disabled", {lit, dark, dark, dark, dark, dark}},
        {"enabled", {lit, lit, dark, dark, dark, dark}},
        {"fade", {lit, faded(3), faded(2), faded(1), dark, dark}},
    };
    for (const Case& c : cases) {
        LibretroFrontend frontend;
        frontend.optionValues = {{"tavik_profile", "chip8"},
                                 {"tavik_colors", "white"},
                                 {"tavik_reduce_flicker", c.value}};
        ASSERT_TRUE(frontend.load(vanishingRom));
        frontend.runFrames(6);
        EXPECT_EQ(blockColours(frontend), c.colours) << c.value;
    }
}

// A rom whose database entry names no buzzer colour shows no border whatever the option says:
// its picture keeps its size.
TEST(LibretroBuzzerOption, ARomWithoutBuzzerColoursShowsNoBorder) {
    LibretroFrontend frontend;
    frontend.optionValues = {{"tavik_profile", "chip8"}, {"tavik_buzzer_colour", "enabled"}};
    ASSERT_TRUE(frontend.load(vanishingRom));
    frontend.runFrames(2);
    EXPECT_EQ(frontend.frames.back().width, 64u);
    EXPECT_EQ(frontend.frames.back().height, 32u);
}

TEST(LibretroSpeedOption, AppliesFromTheNextFrame) {
    std::vector<LibretroFrontend::Frame> fromTheStart;
    {
        LibretroFrontend frontend;
        frontend.optionValues = {{"tavik_profile", "chip8"}, {"tavik_instructions_per_frame", "2"}};
        ASSERT_TRUE(frontend.load(keyDigitsRom));
        frontend.runFrames(30);
        fromTheStart = frontend.frames;
    }
    LibretroFrontend frontend;
    frontend.optionValues = {{"tavik_profile", "chip8"}};
    ASSERT_TRUE(frontend.load(keyDigitsRom));
    frontend.setOption("tavik_instructions_per_frame", "2");
    frontend.runFrames(30);
    EXPECT_EQ(frontend.frames, fromTheStart);

    // Back to Automatic: the profile's 15 a frame reach the dot (the 87th instruction) within
    // 3 frames more, where 2 a frame would have run 66 in all.
    frontend.setOption("tavik_instructions_per_frame", "automatic");
    frontend.runFrames(3);
    EXPECT_NE(frontend.frames.back(), fromTheStart.back());
}

} // namespace
