// The options that take effect at once, while the rom runs: the colours, Reduce flicker and
// the instructions per frame.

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
