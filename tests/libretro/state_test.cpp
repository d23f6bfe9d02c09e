// The core's states as RetroArch's save states, rewind, run-ahead and netplay use them.

#include "tests/libretro/libretro_frontend.h"
#include "tests/libretro/test_roms.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct StateCase {
    const char* name;
    std::vector<std::uint8_t> rom;
    std::string profileOption;
    std::string reduceFlicker;
    int framesBefore;
    int framesAfter;
};

std::ostream& operator<<(std::ostream& out, const StateCase& c) {
    return out << c.name;
}

// Sounds the tone for 255 frames while a block is drawn and erased in turn, one step further
// right each time: under Reduce flicker each picture blends the frame before it.
const std::vector<std::uint8_t> movingBlockWithTone = {
    0xA2, 0x0E,                   // 200: i = the block
    0x6A, 0xFF,                   // 202: vA = 255
    0xFA, 0x18,                   // 204: the sound timer = vA
    0xD0, 0x15,                   // 206: draw the block at (v0, v0)
    0xD0, 0x15,                   // 208: erase it
    0x70, 0x01,                   // 20A: v0 += 1
    0x12, 0x06,                   // 20C: jump 206
    0xF0, 0x90, 0x90, 0x90, 0xF0, // 20E: the block
};

class LibretroStates : public testing::TestWithParam<StateCase> {};

TEST_P(LibretroStates, RunningOnFromALoadedStateRepeatsTheFrames) {
    const StateCase& c = GetParam();
    LibretroFrontend frontend;
    frontend.optionValues = {{"tavik_profile", c.profileOption},
                             {"tavik_reduce_flicker", c.reduceFlicker}};
    ASSERT_TRUE(frontend.load(c.rom));
    frontend.keyboard(RETROK_e, true); // keypad 6: the demo's paddle moves, a digit is drawn
    frontend.runFrames(c.framesBefore);
    const std::vector<std::uint8_t> state = frontend.saveState();
    ASSERT_FALSE(state.empty());

    frontend.frames.clear();
    frontend.audio.clear();
    frontend.runFrames(c.framesAfter);
    const std::vector<LibretroFrontend::Frame> firstRun = frontend.frames;
    const std::vector<std::int16_t> firstSound = frontend.audio;
    // Frames that all look alike would hide a state that restored nothing.
    ASSERT_NE(std::adjacent_find(firstRun.begin(), firstRun.end(), std::not_equal_to<>()),
              firstRun.end());

    ASSERT_TRUE(frontend.loadState(state));
    frontend.frames.clear();
    frontend.audio.clear();
    frontend.runFrames(c.framesAfter);
    // The picture, Reduce flicker's blend with the frame before included, and the sound, the
    // tone's wave where it stood included: a frame run again is the frame run the first time,
    // as run-ahead needs.
    EXPECT_EQ(frontend.frames, firstRun);
    EXPECT_EQ(frontend.audio, firstSound);
}

INSTANTIATE_TEST_SUITE_P(
    Roms, LibretroStates,
    testing::Values(StateCase{"Chip8", keyDigitsRom, "chip8", "disabled", 2, 40},
                    StateCase{"SuperChipDemo", readRom(demoRom), "automatic", "disabled", 120, 120},
                    StateCase{"XoChipDemo", readRom(xoDemoRom), "automatic", "disabled", 30, 60},
                    StateCase{"ToneUnderReduceFlicker", movingBlockWithTone, "chip8", "enabled", 3,
                              40},
                    StateCase{"ToneUnderFade", movingBlockWithTone, "chip8", "fade", 3, 40}),
    [](const testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

// The size a front end reserves for every state of the rom, read once and again.
TEST(LibretroStateSize, StaysTheSameThroughAModeChangeAndAcrossProfiles) {
    std::size_t demoSize = 0;
    {
        LibretroFrontend frontend;
        ASSERT_TRUE(frontend.load(readRom(demoRom)));
        demoSize = frontend.serializeSize();
        ASSERT_FALSE(frontend.saveState().empty()); // in the 64 x 32 mode of the start
        frontend.runFrames(60);
        ASSERT_FALSE(frontend.geometries.empty());
        ASSERT_EQ(frontend.geometries.back().base_width, 128u); // the demo went to 128 x 64
        EXPECT_EQ(frontend.serializeSize(), demoSize);
        EXPECT_FALSE(frontend.saveState().empty());
    }
    for (const char* profile : {"chip8", "schip1.1", "xochip"}) {
        LibretroFrontend frontend;
        frontend.optionValues = {{"tavik_profile", profile}};
        ASSERT_TRUE(frontend.load(keyDigitsRom)) << profile;
        frontend.run();
        EXPECT_EQ(frontend.serializeSize(), demoSize) << profile;
        EXPECT_FALSE(frontend.saveState().empty()) << profile;
    }
    // The profile given at a reset keeps the size too: a 4 KiB machine becomes a 64 KiB one.
    LibretroFrontend frontend;
    frontend.optionValues = {{"tavik_profile", "chip8"}};
    ASSERT_TRUE(frontend.load(keyDigitsRom));
    frontend.setOption("tavik_profile", "xochip");
    frontend.run();
    frontend.reset();
    EXPECT_EQ(frontend.memorySize(RETRO_MEMORY_SYSTEM_RAM), 0x10000u);
    EXPECT_EQ(frontend.serializeSize(), demoSize);
    EXPECT_FALSE(frontend.saveState().empty());
}

TEST(LibretroStateRefusal, AStateOfAnotherRomOrDamagedIsRefusedAndTheRomRunsOn) {
    std::vector<std::uint8_t> otherRomState;
    {
        LibretroFrontend frontend;
        ASSERT_TRUE(frontend.load(readRom(demoRom)));
        frontend.runFrames(5);
        otherRomState = frontend.saveState();
    }
    LibretroFrontend frontend;
    frontend.optionValues = {{"tavik_profile", "chip8"}};
    ASSERT_TRUE(frontend.load(keyDigitsRom));
    frontend.keyboard(RETROK_w, true);
    frontend.runFrames(3);
    std::vector<std::uint8_t> damaged = frontend.saveState();
    damaged[200] ^= 0x40; // a cell of the display, inside the state's own bytes
    // The state's length, in the last 4 bytes, past the room its bytes have.
    std::vector<std::uint8_t> tooLong = frontend.saveState();
    tooLong[tooLong.size() - 2] = 0xFF;
    std::vector<std::uint8_t> shortened = frontend.saveState();
    shortened.pop_back();

    const std::size_t logged = frontend.logLines.size();
    EXPECT_FALSE(frontend.loadState(otherRomState));
    EXPECT_FALSE(frontend.loadState(damaged));
    EXPECT_FALSE(frontend.loadState(tooLong));
    EXPECT_FALSE(frontend.loadState(shortened));
    EXPECT_EQ(frontend.logLines.size(), logged + 4); // each refusal says why
    // Nothing of the refused states reached the machine: it runs on as if never asked.
    std::vector<std::uint8_t> own = frontend.saveState();
    frontend.runFrames(20);
    const LibretroFrontend::Frame ranOn = frontend.frames.back();
    ASSERT_TRUE(frontend.loadState(own));
    frontend.runFrames(20);
    EXPECT_EQ(frontend.frames.back(), ranOn);
}

} // namespace
