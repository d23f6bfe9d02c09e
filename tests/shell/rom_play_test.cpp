#include "platform/window/window.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/play_settings.h"
#include "shell/program.h"
#include "shell/rom_play.h"
#include "tests/shell/shell_fixture.h"

#include <SDL.h>
#include <cstring>

namespace {

constexpr RomInfo knownSuperChipGame{"Spacefight 2091!", Profile::superChip11, 200};
constexpr RomInfo knownWithoutTickrate{"Pong", Profile::originalChip8, std::nullopt};
// Listed, but for a platform Tavik cannot run (XO-CHIP only): its tick rate means nothing here.
constexpr RomInfo knownForOtherPlatform{"Octojam title", std::nullopt, 1000};
constexpr RomInfo knownPastTheLimit{"Fast", Profile::chip48, 100000};

struct PlayCase {
    const char* name;
    PlaySettings play;
    std::optional<RomInfo> known;
    RomPlay expected;
};

void PrintTo(const PlayCase& c, std::ostream* out) {
    *out << c.name;
}

class ResolveRomPlayTest : public testing::TestWithParam<PlayCase> {};

TEST_P(ResolveRomPlayTest, TakesTheDatabasesWordOnlyWhereTheSettingsSayAutomatic) {
    const PlayCase& c = GetParam();
    const RomPlay got = resolveRomPlay(c.play, c.known);
    EXPECT_EQ(got.profile, c.expected.profile);
    EXPECT_EQ(got.timing, c.expected.timing);
    EXPECT_EQ(got.instructionsPerFrame, c.expected.instructionsPerFrame);
}

constexpr ProfileChoice automatic{.automatic = true};
constexpr PlaySettings automaticPlay{Timing::realTime, std::nullopt, automatic, Profile::chip48};

INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveRomPlayTest,
    testing::Values(
        PlayCase{"defaults", {}, knownSuperChipGame, {Profile::tavik, Timing::classic, 200}},
        PlayCase{"defaults, unknown rom", {}, std::nullopt, {Profile::tavik, Timing::classic, 20}},
        PlayCase{"automatic, known",
                 automaticPlay,
                 knownSuperChipGame,
                 {Profile::superChip11, Timing::realTime, 200}},
        PlayCase{"automatic, known, no tick rate",
                 automaticPlay,
                 knownWithoutTickrate,
                 {Profile::originalChip8, Timing::realTime, 15}},
        PlayCase{"automatic, unknown: the fallback",
                 automaticPlay,
                 std::nullopt,
                 {Profile::chip48, Timing::realTime, 30}},
        PlayCase{"automatic, another platform: the fallback",
                 automaticPlay,
                 knownForOtherPlatform,
                 {Profile::chip48, Timing::realTime, 30}},
        PlayCase{"automatic, a tick rate past the limit",
                 automaticPlay,
                 knownPastTheLimit,
                 {Profile::chip48, Timing::realTime, 10000}},
        PlayCase{"automatic profile, the user's count",
                 {Timing::realTime, 7, automatic, Profile::tavik},
                 knownSuperChipGame,
                 {Profile::superChip11, Timing::realTime, 7}},
        PlayCase{
            "the user's profile, the database's count",
            {Timing::realTime, std::nullopt, {.profile = Profile::modernChip8}, Profile::tavik},
            knownSuperChipGame,
            {Profile::modernChip8, Timing::realTime, 200}},
        PlayCase{"the user's profile, unknown rom",
                 {Timing::classic, std::nullopt, {.profile = Profile::superChip10}, Profile::tavik},
                 std::nullopt,
                 {Profile::superChip10, Timing::classic, 30}}));

// An XO-CHIP game larger than 4 KiB machines hold, with its author's first two colours.
constexpr RomInfo knownXoChipGame{"Colours", Profile::xoChip, 1000,
                                  RomColors{2, {0xFF112233, 0xFF445566, 0, 0}}};
constexpr std::size_t xoChipGameSize = 5000;

// The rom database as the tests know it: the one rom whose first byte is 0xA2 is listed, and
// the one of 5000 bytes that begins with 0xF0.
std::optional<RomInfo> testLookup(const std::uint8_t* bytes, std::size_t size) {
    if (size == 4 && bytes[0] == 0xA2) {
        return knownSuperChipGame;
    }
    if (size == xoChipGameSize && bytes[0] == 0xF0) {
        return knownXoChipGame;
    }
    return std::nullopt;
}

class AutomaticProfileTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        setRomLookup(testLookup);
        program.playSettings.profile = automatic;
        program.playSettings.fallbackProfile = Profile::modernChip8;
    }
    void TearDown() override {
        setRomLookup(lookupRom);
        ShellTest::TearDown();
    }
    static std::string title() { return SDL_GetWindowTitle(mainWindow); }
};

// A listed rom runs as the database's platform and the title names it; an unknown one runs as
// the fallback profile under its file name; closing the rom gives the title back.
TEST_F(AutomaticProfileTest, KnownRomTakesTheDatabasesProfileAndAnUnknownOneTheFallback) {
    EXPECT_EQ(title(), "Tavik");
    ASSERT_TRUE(startRom(writeRom({0xA2, 0x00, 0x12, 0x02}, "listed.ch8").c_str()));
    EXPECT_EQ(program.machine.profile, Profile::superChip11);
    EXPECT_TRUE(program.machine.quirks == quirksOf(Profile::superChip11));
    EXPECT_EQ(instructionsPerFrame, 200);
    EXPECT_EQ(title(), "Tavik - Spacefight 2091!");

    ASSERT_TRUE(startRom(writeRom({0x12, 0x00, 0x12, 0x02}, "my game.ch8").c_str()));
    EXPECT_EQ(program.machine.profile, Profile::modernChip8);
    EXPECT_EQ(instructionsPerFrame, profileInfo(Profile::modernChip8).defaultTickrate);
    EXPECT_EQ(title(), "Tavik - my game.ch8");

    program.runState = RunState::menu;
    program.menuSelection = 1; // "Close rom"
    pressKey(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(runPassesUntil([] { return !program.romLoaded; }));
    EXPECT_EQ(title(), "Tavik");
}

// Automatic gives a large XO-CHIP rom its 64 KiB before it is loaded and shows it in its
// author's colours over the user's palette, unless the user turned them off; a profile of the
// user's own refuses it as too large for its memory and keeps the user's colours.
TEST_F(AutomaticProfileTest, LargeXoChipRomGetsItsMemoryAndItsColours) {
    std::vector<std::uint8_t> rom(xoChipGameSize, 0x00);
    rom[0] = 0xF0;
    rom[1] = 0x00;
    rom[2] = 0x12;
    rom[3] = 0x34;
    rom[xoChipGameSize - 1] = 0x77;
    const std::string path = writeRom(rom, "colours.ch8");
    ASSERT_TRUE(startRom(path.c_str()));
    EXPECT_EQ(program.machine.profile, Profile::xoChip);
    EXPECT_EQ(program.machine.memory[0x200 + xoChipGameSize - 1], 0x77);
    const Palette user = program.settings.palette();
    EXPECT_EQ(shownPalette(), (Palette{0xFF112233, 0xFF445566, user[2], user[3]}));
    program.settings.useRomColors = false;
    EXPECT_EQ(shownPalette(), user);

    program.settings.useRomColors = true;
    program.playSettings.profile = ProfileChoice{.profile = Profile::superChip11};
    program.machine.setProfile(Profile::superChip11);
    EXPECT_FALSE(startRom(path.c_str()));
    EXPECT_EQ(program.machine.profile, Profile::superChip11);
    applyPlaySettings();
    EXPECT_EQ(shownPalette(), user);
}

// A refused rom changes neither the profile nor the title of the rom before it.
TEST_F(AutomaticProfileTest, RefusedRomKeepsTheRunningOnesProfileAndTitle) {
    ASSERT_TRUE(startRom(writeRom({0xA2, 0x00, 0x12, 0x02}, "listed.ch8").c_str()));
    EXPECT_FALSE(startRom(writeRom({}, "empty.ch8").c_str()));
    EXPECT_EQ(program.machine.profile, Profile::superChip11);
    EXPECT_EQ(title(), "Tavik - Spacefight 2091!");
}

// With the default profile the program's title stays "Tavik" and the machine Tavik's own, for a
// rom the database lists as well.
TEST_F(AutomaticProfileTest, TheDefaultProfileKeepsTavikAndItsTitle) {
    program.playSettings = PlaySettings{};
    ASSERT_TRUE(startRom(writeRom({0xA2, 0x00, 0x12, 0x02}, "listed.ch8").c_str()));
    EXPECT_EQ(program.machine.profile, Profile::tavik);
    EXPECT_TRUE(program.machine.quirks == quirksOf(Profile::tavik));
    EXPECT_EQ(program.machine.timing, Timing::classic);
    EXPECT_EQ(title(), "Tavik");
}

} // namespace
