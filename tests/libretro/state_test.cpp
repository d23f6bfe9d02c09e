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
    std::string romPath; // empty: the key digits rom
    std::string profileOption;
    int framesBefore;
    int framesAfter;
    bool sameSound; // the sound's place is part of the state (XO-CHIP's pattern)
};

std::ostream& operator<<(std::ostream& out, const StateCase& c) {
    return out << c.name;
}

std::vector<std::uint8_t> romOf(const StateCase& c) {
    return c.romPath.empty() ? keyDigitsRom : readRom(c.romPath);
}

class LibretroStates : public testing::TestWithParam<StateCase> {};

TEST_P(LibretroStates, RunningOnFromALoadedStateRepeatsTheFrames) {
    const StateCase& c = GetParam();
    LibretroFrontend frontend;
    frontend.optionValues = {{"tavik_profile", c.profileOption}};
    ASSERT_TRUE(frontend.load(romOf(c)));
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
    EXPECT_EQ(frontend.frames, firstRun);
    if (c.sameSound) {
        EXPECT_EQ(frontend.audio, firstSound);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Roms, LibretroStates,
    testing::Values(StateCase{"Chip8", "", "chip8", 2, 40, false},
                    StateCase{"SuperChipDemo", demoRom, "automatic", 120, 120, false},
                    StateCase{"XoChipDemo", xoDemoRom, "automatic", 30, 60, true}),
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

    const std::size_t logged = frontend.logLines.size();
    EXPECT_FALSE(frontend.loadState(otherRomState));
    EXPECT_FALSE(frontend.loadState(damaged));
    EXPECT_EQ(frontend.logLines.size(), logged + 2); // each refusal says why
    // Nothing of the refused states reached the machine: it runs on as if never asked.
    std::vector<std::uint8_t> own = frontend.saveState();
    frontend.runFrames(20);
    const LibretroFrontend::Frame ranOn = frontend.frames.back();
    ASSERT_TRUE(frontend.loadState(own));
    frontend.runFrames(20);
    EXPECT_EQ(frontend.frames.back(), ranOn);
}

} // namespace
