#include "platform/input_library/library.h"
#include "platform/window/window.h"
#include "presentation/display_frame.h"
#include "presentation/display_geometry.h"
#include "shell/app/main_loop.h"
#include "shell/app/program.h"
#include "shell/menu/menu.h"
#include "shell/play/rom_play.h"
#include "shell/play/state_slots.h"
#include "shell/settings/play_settings.h"
#include "shell/settings/rom_choices_store.h"
#include "shell/settings/settings_store.h"
#include "tests/shell/shell_fixture.h"

#include <SDL.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr RomInfo knownSuperChipGame{"Spacefight 2091!", Profile::superChip11, 200};

constexpr ProfileChoice automatic{.automatic = true};
// What the defaults were before Automatic: Tavik's machine in classic timing.
constexpr PlaySettings tavikClassic{Timing::classic, std::nullopt, {}, Profile::tavik};

// An XO-CHIP game larger than 4 KiB machines hold, with its author's first two colours.
constexpr RomInfo knownXoChipGame{"Colours", Profile::xoChip,
                                  1000,      std::nullopt,
                                  {},        RomColors{2, {0xFF112233, 0xFF445566, 0, 0}}};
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
        setRomLookup(program, testLookup);
        program.playSettings.profile = automatic;
        program.playSettings.fallbackProfile = Profile::modernChip8;
    }
    void TearDown() override {
        setRomLookup(program, lookupRom);
        ShellTest::TearDown();
    }
    static std::string title() { return SDL_GetWindowTitle(mainWindow); }
};

// A listed rom runs as the database's platform and the title names it; an unknown one runs as
// the fallback profile under its file name; closing the rom gives the title back.
TEST_F(AutomaticProfileTest, KnownRomTakesTheDatabasesProfileAndAnUnknownOneTheFallback) {
    EXPECT_EQ(title(), "Tavik");
    ASSERT_TRUE(startRom(program, writeRom({0xA2, 0x00, 0x12, 0x02}, "listed.ch8").c_str()));
    EXPECT_EQ(program.machine.profile, Profile::superChip11);
    EXPECT_TRUE(program.machine.quirks == quirksOf(Profile::superChip11));
    EXPECT_EQ(program.loaded.instructionsPerFrame, 200);
    EXPECT_EQ(title(), "Tavik - Spacefight 2091! (SUPER-CHIP 1.1, 200 per frame)");

    ASSERT_TRUE(startRom(program, writeRom({0x12, 0x00, 0x12, 0x02}, "my game.ch8").c_str()));
    EXPECT_EQ(program.machine.profile, Profile::modernChip8);
    EXPECT_EQ(program.loaded.instructionsPerFrame,
              profileInfo(Profile::modernChip8).defaultTickrate);
    EXPECT_EQ(title(), "Tavik - my game.ch8");

    program.runState = RunState::menu;
    program.menuSelection = 1; // "Close rom"
    pressKey(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(runPassesUntil([this] { return !program.romLoaded; }));
    EXPECT_EQ(title(), "Tavik");
}

// A file name is any bytes: the title shows it as text on one line, with every byte that is not
// part of well-formed UTF-8 as U+FFFD and every control character as a space.
TEST_F(AutomaticProfileTest, TheTitleShowsAnyFileNameAsTextOnOneLine) {
    const struct {
        const char* file;
        const char* shown;
    } cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAE.ch8", "café € 🎮.ch8"},
        {"bad\xFF.ch8", "bad\uFFFD.ch8"},
        {"latin1 \xE9t\xE9.ch8", "latin1 \uFFFDt\uFFFD.ch8"},
        {"cut \xE2\x82", "cut \uFFFD\uFFFD"},
        {"overlong \xC0\xAF surrogate \xED\xA0\x80 past \xF4\x90\x80\x80",
         "overlong \uFFFD\uFFFD surrogate \uFFFD\uFFFD\uFFFD past \uFFFD\uFFFD\uFFFD\uFFFD"},
        {"two\nlines\r.ch8", "two lines .ch8"},
        {"tab\tdel\x7F c1\xC2\x85 nbsp\xC2\xA0.ch8", "tab del  c1  nbsp\u00A0.ch8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        ASSERT_TRUE(startRom(program, writeRom({0x12, 0x00, 0x12, 0x02}, c.file).c_str()));
        EXPECT_EQ(title(), std::string("Tavik - ") + c.shown);
    }
}

// A rom whose controls the database names shows them in the title after what Automatic chose,
// with the keys of the default key map (keypad 5 is W, 8 is S).
constexpr RomKey jumperKeys[] = {{"up", 5}, {"a", 6}, {"down", 8}};

std::optional<RomInfo> lookupWithKeys(const std::uint8_t*, std::size_t) {
    return RomInfo{"Jumper", Profile::superChipModern, 30, std::nullopt, jumperKeys};
}

TEST_F(AutomaticProfileTest, TheTitleTellsTheRomsKeysInTheUsersKeyMap) {
    setRomLookup(program, lookupWithKeys);
    ASSERT_TRUE(startRom(program, writeRom({0x12, 0x00}, "jumper.ch8").c_str()));
    EXPECT_EQ(title(),
              "Tavik - Jumper (SUPER-CHIP, modern, 30 per frame) - Keys: up W, down S, a E");
}

// A rom that the database places at 0x300, turns a quarter turn anticlockwise and runs on
// SUPER-CHIP with the shift of the VIP.
constexpr RomQuirkChange placedRomQuirks[] = {{"superchip", "shift", false}};

std::optional<RomInfo> lookupPlacedRom(const std::uint8_t*, std::size_t) {
    RomInfo info{"Placed", Profile::superChipModern, 30};
    info.quirkChanges = placedRomQuirks;
    info.startAddress = 0x300;
    info.quarterTurns = 3;
    return info;
}

// The rom's quirks, start address and rotation take effect under Automatic, the title still
// names the platform, and a state saved and loaded again runs with the rom's quirks, which the
// state holds, whatever the machine ran with before the load; a profile of the user's own runs
// the same rom at 0x200 with the profile's quirks, unturned.
TEST_F(AutomaticProfileTest, TheDatabasesSettingsOfARomApplyUnderAutomaticOnly) {
    setRomLookup(program, lookupPlacedRom);
    // v1 = 8; v0 = v1 >> 1 (the VIP's shift: vY into vX); then a loop on itself.
    const std::string rom = writeRom({0x61, 0x08, 0x80, 0x16, 0x13, 0x04}, "placed.ch8");
    ASSERT_TRUE(startRom(program, rom.c_str()));
    EXPECT_EQ(program.machine.romAddress, 0x300u);
    EXPECT_EQ(program.machine.memory[0x300], 0x61);
    EXPECT_EQ(program.machine.memory[0x200], 0x00);
    EXPECT_FALSE(program.machine.quirks.shift);
    EXPECT_EQ(program.screen.geometry.quarterTurns, 3);
    EXPECT_EQ(title(), "Tavik - Placed (SUPER-CHIP, modern, 30 per frame)");
    runPasses(5);
    EXPECT_GE(program.machine.pc, 0x300u);
    EXPECT_EQ(program.machine.V[0], 4);

    EXPECT_EQ(saveStateSlot(program, 1), "State saved in slot 1.");
    program.machine.setProfile(Profile::superChipModern);
    bool loaded = false;
    loadStateSlot(program, 1, loaded);
    ASSERT_TRUE(loaded);
    Quirks expected = quirksOf(Profile::superChipModern);
    expected.shift = false;
    EXPECT_TRUE(program.machine.quirks == expected);

    // Saved under Automatic, loaded while Options name another profile: the state plays as it
    // was saved, also after Options are confirmed unchanged; a change of them applies.
    program.playSettings.profile = {.profile = Profile::modernChip8};
    applyPlaySettings(program);
    ASSERT_EQ(program.machine.profile, Profile::modernChip8);
    loadStateSlot(program, 1, loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(title(), "Tavik - Placed (SUPER-CHIP, modern, 30 per frame)")
        << "the title names what the state plays as";
    applyPlaySettings(program);
    EXPECT_EQ(program.machine.profile, Profile::superChipModern);
    EXPECT_TRUE(program.machine.quirks == expected);
    EXPECT_EQ(title(), "Tavik - Placed (SUPER-CHIP, modern, 30 per frame)");
    program.playSettings.profile = {.profile = Profile::chip48};
    applyPlaySettings(program);
    EXPECT_EQ(program.machine.profile, Profile::chip48);
    program.playSettings.profile = automatic;

    program.playSettings.profile = {.profile = Profile::superChipModern};
    ASSERT_TRUE(startRom(program, rom.c_str()));
    EXPECT_EQ(program.machine.romAddress, Machine::romStart);
    EXPECT_EQ(program.machine.memory[0x200], 0x61);
    EXPECT_TRUE(program.machine.quirks == quirksOf(Profile::superChipModern));
    EXPECT_EQ(program.screen.geometry.quarterTurns, 0);
}

// Tavik's own XO-CHIP demo, which the community database does not know, plays under the
// defaults as XO-CHIP from the list of Tavik's own roms, and runs on without a fault.
TEST_F(AutomaticProfileTest, TaviksXoChipDemoPlaysAsXoChipUnderTheDefaults) {
    setRomLookup(program, lookupRom);
    program.playSettings = PlaySettings{};
    ASSERT_TRUE(startRom(program, TAVIK_XO_DEMO_ROM));
    EXPECT_EQ(program.machine.profile, Profile::xoChip);
    EXPECT_EQ(title(), "Tavik - Tavik XO-CHIP demo (XO-CHIP, 100 per frame)");
    runPasses(60);
    EXPECT_FALSE(program.machine.halted);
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
    ASSERT_TRUE(startRom(program, path.c_str()));
    EXPECT_EQ(program.machine.profile, Profile::xoChip);
    EXPECT_EQ(program.machine.memory[0x200 + xoChipGameSize - 1], 0x77);
    const Palette user = program.settings.palette();
    EXPECT_EQ(shownPalette(program), (Palette{0xFF112233, 0xFF445566, user[2], user[3]}));
    program.settings.useRomColors = false;
    EXPECT_EQ(shownPalette(program), user);

    program.settings.useRomColors = true;
    program.playSettings.profile = ProfileChoice{.profile = Profile::superChip11};
    program.machine.setProfile(Profile::superChip11);
    EXPECT_FALSE(startRom(program, path.c_str()));
    EXPECT_EQ(program.machine.profile, Profile::superChip11);
    applyPlaySettings(program);
    EXPECT_EQ(shownPalette(program), user);
}

// A rom the database does not know, larger than the fallback profile's memory holds, runs as
// XO-CHIP under Automatic and the title says it was chosen by its size; one too large even for
// XO-CHIP is refused naming XO-CHIP's limit.
TEST_F(AutomaticProfileTest, AnUnknownRomOnlyXoChipHoldsRunsAsXoChip) {
    std::vector<std::uint8_t> rom(4000, 0x00);
    rom[0] = 0x12; // a loop on itself
    rom[1] = 0x00;
    rom[3999] = 0x55;
    ASSERT_TRUE(startRom(program, writeRom(rom, "big.ch8").c_str()));
    EXPECT_EQ(program.machine.profile, Profile::xoChip);
    EXPECT_EQ(program.machine.timing, Timing::realTime);
    EXPECT_EQ(program.machine.memory[0x200 + 3999], 0x55);
    EXPECT_EQ(title(), "Tavik - big.ch8 (XO-CHIP by its size, 100 per frame)");

    EXPECT_FALSE(
        startRom(program, writeRom(std::vector<std::uint8_t>(65025, 0x12), "huge.ch8").c_str()));
    EXPECT_EQ(title(), "Tavik - big.ch8 (XO-CHIP by its size, 100 per frame)");
}

// A refused rom changes neither the profile nor the title of the rom before it.
TEST_F(AutomaticProfileTest, RefusedRomKeepsTheRunningOnesProfileAndTitle) {
    ASSERT_TRUE(startRom(program, writeRom({0xA2, 0x00, 0x12, 0x02}, "listed.ch8").c_str()));
    EXPECT_FALSE(startRom(program, writeRom({}, "empty.ch8").c_str()));
    EXPECT_EQ(program.machine.profile, Profile::superChip11);
    EXPECT_EQ(title(), "Tavik - Spacefight 2091! (SUPER-CHIP 1.1, 200 per frame)");
}

// With Tavik's profile and classic timing the machine is Tavik's own, for a rom the database
// lists as well, and the title names the rom and the profile chosen.
TEST_F(AutomaticProfileTest, TaviksProfileInClassicTimingKeepsTavikAndItsTitle) {
    program.playSettings = tavikClassic;
    ASSERT_TRUE(startRom(program, writeRom({0xA2, 0x00, 0x12, 0x02}, "listed.ch8").c_str()));
    EXPECT_EQ(program.machine.profile, Profile::tavik);
    EXPECT_TRUE(program.machine.quirks == quirksOf(Profile::tavik));
    EXPECT_EQ(program.machine.timing, Timing::classic);
    EXPECT_EQ(title(), "Tavik - Spacefight 2091! (Tavik, classic)");
}

// How the machine was set up to play the rom it was just given.
struct MachinePlay {
    Profile profile;
    Quirks quirks;
    Timing timing;
    std::int32_t registerDelay;
    std::int32_t instructionsPerFrame;
};

MachinePlay machinePlay(const Program& program) {
    return {program.machine.profile, program.machine.quirks, program.machine.timing,
            program.machine.registerDelay, program.loaded.instructionsPerFrame};
}

// Under the defaults a rom the database lists plays exactly as under Automatic and real time,
// and any other rom exactly as Tavik's machine in classic timing ran it before Automatic.
TEST_F(AutomaticProfileTest, TheDefaultsPlayAListedRomAsItsPlatformAndAnyOtherAsTavik) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> rom;
        PlaySettings same;
        const char* title;
    };
    const Case cases[] = {
        {"listed",
         {0xA2, 0x00, 0x12, 0x02},
         {Timing::realTime, std::nullopt, automatic, Profile::tavik},
         "Tavik - Spacefight 2091! (SUPER-CHIP 1.1, 200 per frame)"},
        {"unknown", {0x12, 0x00, 0x12, 0x02}, tavikClassic, "Tavik - unknown.ch8"},
    };
    for (const Case& c : cases) {
        const std::string path = writeRom(c.rom, (std::string(c.name) + ".ch8").c_str());
        program.playSettings = PlaySettings{};
        ASSERT_TRUE(startRom(program, path.c_str())) << c.name;
        const MachinePlay defaults = machinePlay(program);
        EXPECT_EQ(title(), c.title) << c.name;

        program.playSettings = c.same;
        ASSERT_TRUE(startRom(program, path.c_str())) << c.name;
        const MachinePlay same = machinePlay(program);
        EXPECT_EQ(defaults.profile, same.profile) << c.name;
        EXPECT_TRUE(defaults.quirks == same.quirks) << c.name;
        EXPECT_EQ(defaults.timing, same.timing) << c.name;
        EXPECT_EQ(defaults.registerDelay, same.registerDelay) << c.name;
        EXPECT_EQ(defaults.instructionsPerFrame, same.instructionsPerFrame) << c.name;
    }
    EXPECT_EQ(program.machine.registerDelay, Settings::defaultRegisterDelay);
}

// The title tells what the rom plays as, whether Automatic or the user chose it; only a rom that
// Automatic found nothing for shows its name alone.
TEST_F(AutomaticProfileTest, TheTitleSaysWhatAutomaticChose) {
    struct Case {
        PlaySettings play;
        const char* listed;
        const char* unknown;
    };
    const Case cases[] = {
        {{automaticTiming, std::nullopt, automatic, Profile::tavik},
         "Tavik - Spacefight 2091! (SUPER-CHIP 1.1, 200 per frame)",
         "Tavik - other.ch8"},
        {{Timing::classic, std::nullopt, automatic, Profile::tavik},
         "Tavik - Spacefight 2091! (SUPER-CHIP 1.1, classic)",
         "Tavik - other.ch8"},
        {{automaticTiming, 7, {.profile = Profile::originalChip8}, Profile::tavik},
         "Tavik - Spacefight 2091! (CHIP-8, 7 per frame)",
         "Tavik - other.ch8 (CHIP-8, classic)"},
        {{Timing::realTime, std::nullopt, {.profile = Profile::chip48}, Profile::tavik},
         "Tavik - Spacefight 2091! (CHIP-48, 200 per frame)",
         "Tavik - other.ch8 (CHIP-48, 30 per frame)"},
    };
    const std::string listed = writeRom({0xA2, 0x00, 0x12, 0x02}, "listed.ch8");
    const std::string other = writeRom({0x12, 0x00, 0x12, 0x02}, "other.ch8");
    for (const Case& c : cases) {
        program.playSettings = c.play;
        ASSERT_TRUE(startRom(program, listed.c_str()));
        EXPECT_EQ(title(), c.listed);
        ASSERT_TRUE(startRom(program, other.c_str()));
        EXPECT_EQ(title(), c.unknown);
    }
}

// A rom's own settings, kept in its file, run it over the database and the settings for all roms
// and the title says so; another rom is left alone, the command line holds over them, and a rom
// given back to the database runs as the database says again.
TEST_F(AutomaticProfileTest, ARomsOwnSettingsRunItAndTheTitleSaysSo) {
    const std::vector<std::uint8_t> bytes{0xA2, 0x00, 0x12, 0x02};
    const Sha1Digest sha1 = sha1Of(bytes.data(), bytes.size());
    constexpr Palette ownColors{0xFF111111, 0xFF222222, 0xFF333333, 0xFF444444};
    ASSERT_TRUE(
        storeRomChoices(sha1, RomChoices{.instructionsPerFrame = std::optional<std::int32_t>(9),
                                         .profile = ProfileChoice{.profile = Profile::chip48},
                                         .colors = ownColors}));
    const std::string listed = writeRom(bytes, "listed.ch8");
    const std::string other = writeRom({0x12, 0x00, 0x12, 0x02}, "other.ch8");

    ASSERT_TRUE(startRom(program, listed.c_str()));
    EXPECT_EQ(program.machine.profile, Profile::chip48);
    EXPECT_EQ(program.machine.timing, Timing::realTime) << "Automatic timing, a listed rom";
    EXPECT_EQ(program.loaded.instructionsPerFrame, 9);
    EXPECT_EQ(title(), "Tavik - Spacefight 2091! (CHIP-48, 9 per frame, own settings)");
    EXPECT_EQ(shownPalette(program), ownColors);
    EXPECT_EQ(program.playedRom, std::optional<Sha1Digest>(sha1));

    ASSERT_TRUE(startRom(program, other.c_str()));
    EXPECT_EQ(program.machine.profile, Profile::modernChip8);
    EXPECT_EQ(title(), "Tavik - other.ch8");
    EXPECT_EQ(shownPalette(program), program.settings.palette());

    program.playOverrides.profile = ProfileChoice{.profile = Profile::xoChip};
    ASSERT_TRUE(startRom(program, listed.c_str()));
    EXPECT_EQ(program.machine.profile, Profile::xoChip);
    EXPECT_EQ(title(), "Tavik - Spacefight 2091! (XO-CHIP, 9 per frame, own settings)");
    program.playOverrides = PlayOverrides{};

    ASSERT_TRUE(forgetRomChoices(sha1));
    ASSERT_TRUE(startRom(program, listed.c_str()));
    EXPECT_EQ(program.machine.profile, Profile::superChip11);
    EXPECT_EQ(title(), "Tavik - Spacefight 2091! (SUPER-CHIP 1.1, 200 per frame)");
    EXPECT_FALSE(program.romChoices);
}

// A key map of its own is settings of its own: the rom plays on it and the title says so; the
// next rom plays on the map for all roms.
TEST_F(AutomaticProfileTest, ARomsOwnKeyMapIsSettingsOfItsOwn) {
    const std::vector<std::uint8_t> bytes{0xA2, 0x00, 0x12, 0x02};
    const Sha1Digest sha1 = sha1Of(bytes.data(), bytes.size());
    std::filesystem::create_directories(std::filesystem::path(romChoicesFile(sha1)).parent_path());
    std::ofstream(romChoicesFile(sha1)) << "[Key map]\nCode 14=K;\n";
    ASSERT_TRUE(startRom(program, writeRom(bytes, "listed.ch8").c_str()));
    EXPECT_TRUE(program.romKeyMap);
    EXPECT_FALSE(program.romChoices);
    EXPECT_EQ(title(), "Tavik - Spacefight 2091! (SUPER-CHIP 1.1, 200 per frame, own settings)");
    EXPECT_EQ(controlMapKey(), romChoicesKey(sha1));

    ASSERT_TRUE(startRom(program, writeRom({0x12, 0x00, 0x12, 0x02}, "other.ch8").c_str()));
    EXPECT_FALSE(program.romKeyMap);
    EXPECT_EQ(controlMapKey(), settingsKey);
}

// The rom's own profile decides the memory it is loaded into: a rom only XO-CHIP holds is
// refused under CHIP-48 for all roms and accepted on its own XO-CHIP.
TEST_F(AutomaticProfileTest, ARomsOwnProfileGivesItTheMemoryItNeeds) {
    std::vector<std::uint8_t> rom(4000, 0x00);
    rom[0] = 0x12;
    program.playSettings.profile = ProfileChoice{.profile = Profile::chip48};
    const std::string path = writeRom(rom, "large.ch8");
    EXPECT_FALSE(startRom(program, path.c_str()));
    ASSERT_TRUE(storeRomChoices(sha1Of(rom.data(), rom.size()),
                                RomChoices{.profile = ProfileChoice{.profile = Profile::xoChip}}));
    ASSERT_TRUE(startRom(program, path.c_str()));
    EXPECT_EQ(program.machine.profile, Profile::xoChip);
}

} // namespace

namespace {

// Keypad keys as a key map that leaves key F without a keyboard key.
std::string testKeyName(int key) {
    return key == 0xF ? std::string() : "K" + std::to_string(key);
}

TEST(RomKeysText, NamesEachControlWithItsKeyboardKeyDirectionsFirst) {
    const struct {
        std::vector<RomKey> keys; // by keypad key, as the table lists them
        const char* text;
    } cases[] = {
        {{}, ""},
        {{{"a", 5}}, "Keys: a K5"},
        {{{"up", 5}, {"a", 6}, {"left", 7}, {"down", 8}, {"right", 9}},
         "Keys: up K5, down K8, left K7, right K9, a K6"},
        {{{"up", 1}, {"down", 4}, {"player2Up", 12}, {"player2Down", 13}},
         "Keys: up K1, down K4, player 2 up K12, player 2 down K13"},
        {{{"up", 2}, {"a", 15}}, "Keys: up K2"},
        {{{"a", 15}}, ""},
        {{{"fire", 0}, {"up", 3}}, "Keys: up K3, fire K0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(romKeysText(c.keys, testKeyName), c.text) << c.text;
    }
}

} // namespace
