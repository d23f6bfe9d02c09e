// A rom's own settings: the one precedence of the command line, the rom's own choices, the rom
// database under Automatic and the settings for all roms; the title that says so; and the
// entries they are stored as, read back whole or, from a damaged file, as far as they read.

#include "play/rom_choices.h"

#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>

namespace {

// Two colours are given and the last two slots are left at zero. The zeros are never expected on
// screen: shownDatabaseColors takes those two places from the colours for all roms.
constexpr RomColors databaseColors{2, {0xFF102030, 0xFF405060, 0, 0}};
// The initializers are positional, so a new field in RomInfo before the colours would shift them.
// The profile, the speed of 200 and the first two colours differ from what fixedForAll and
// allRomsColors give, so a result shows which source won.
constexpr RomInfo knownGame{"Spacefight 2091!", Profile::superChip11, 200, std::nullopt, {},
                            databaseColors};
constexpr CellColors allRomsColors{0xFF000000, 0xFFFFFFFF, 0xFF0000FF, 0xFF00FF00};
constexpr CellColors ownColors{0xFF111111, 0xFF222222, 0xFF333333, 0xFF444444};
// The merge expected when the database's colours are used: the first two from databaseColors, the
// other two from allRomsColors, because the record holds only two.
constexpr CellColors shownDatabaseColors{0xFF102030, 0xFF405060, 0xFF0000FF, 0xFF00FF00};

const PlaySettings automaticForAll{};
// Each value is unlike what Automatic gives knownGame: classic and not real time, 15 and not 200,
// CHIP-48 and not SUPER-CHIP 1.1. The last profile is the fallback, which counts only when
// Automatic meets a rom without a record.
const PlaySettings fixedForAll{Timing::classic, 15, {.profile = Profile::chip48}, Profile::tavik};

// The first fields are what goes into the pick, and those from profile on are what must come out.
struct PrecedenceCase {
    const char* name;
    PlaySettings allRoms;
    // Both nullopt and a RomChoices with nothing set mean that the rom has no settings of its own.
    std::optional<RomChoices> own;
    // A field left out overrides nothing, while a field set to an empty optional asks for
    // Automatic. The two must stay apart, or the command line could not lift fixed settings.
    PlayOverrides overrides;
    std::optional<RomInfo> known;
    Profile profile;
    Timing timing;
    std::int32_t instructionsPerFrame;
    CellColors colors;
    // Tells whether the rom has a choice of its own, not whether that choice won: it stays true
    // when the command line overrides it, and false when only the command line chose something.
    bool ownSettings;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PrecedenceCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const PrecedenceCase& c, std::ostream* out) {
    *out << c.name;
}

class RomPrecedenceTest : public testing::TestWithParam<PrecedenceCase> {};

TEST_P(RomPrecedenceTest, TheRunsOverridesThenTheRomsOwnThenTheDatabaseThenAllRoms) {
    const PrecedenceCase& c = GetParam();
    // The database's colours are allowed here, and the size of 4 bytes is small enough that an
    // unknown rom gets the fallback profile and not XO-CHIP by its size.
    const RomPlayPick pick =
        pickRomPlay(c.allRoms, allRomsColors, true, c.own, c.overrides, c.known, 4);
    EXPECT_EQ(pick.play.profile, c.profile);
    EXPECT_EQ(pick.play.timing, c.timing);
    EXPECT_EQ(pick.play.instructionsPerFrame, c.instructionsPerFrame);
    EXPECT_EQ(pick.colors, c.colors);
    EXPECT_EQ(pick.ownSettings, c.ownSettings);
    // What Options shows is what the rom plays by.
    EXPECT_TRUE(resolveRomPlay(pick.settings, c.known, 4).profile == pick.play.profile);
}

// Each choice is settled by itself. With 15 per frame for all roms and only a speed of 99 of its
// own, the rom keeps CHIP-48 and classic timing and runs at 99. The database's colours go with an
// automatic profile: fixing the profile to CHIP-48 brings back the colours for all roms, yet
// timing and speed left automatic still come out as the record's real time, and 200 where no speed
// is given.
INSTANTIATE_TEST_SUITE_P(
    Cases, RomPrecedenceTest,
    testing::Values(
        PrecedenceCase{"automatic for all, the database decides",
                       automaticForAll,
                       std::nullopt,
                       {},
                       knownGame,
                       Profile::superChip11,
                       Timing::realTime,
                       200,
                       shownDatabaseColors,
                       false},
        PrecedenceCase{"automatic off for all, the database is not asked",
                       fixedForAll,
                       std::nullopt,
                       {},
                       knownGame,
                       Profile::chip48,
                       Timing::classic,
                       15,
                       allRomsColors,
                       false},
        PrecedenceCase{"set: the rom's own over automatic and the database",
                       automaticForAll,
                       RomChoices{Timing::classic, std::optional<std::int32_t>(50),
                                  ProfileChoice{.profile = Profile::modernChip8}},
                       {},
                       knownGame,
                       Profile::modernChip8,
                       Timing::classic,
                       50,
                       allRomsColors,
                       true},
        PrecedenceCase{"set: the rom's own automatic over fixed settings for all",
                       fixedForAll,
                       RomChoices{automaticTiming, std::optional<std::int32_t>(),
                                  ProfileChoice{.automatic = true}},
                       {},
                       knownGame,
                       Profile::superChip11,
                       Timing::realTime,
                       200,
                       shownDatabaseColors,
                       true},
        PrecedenceCase{"set: the rom's own colours over the database's",
                       automaticForAll,
                       RomChoices{.colors = ownColors},
                       {},
                       knownGame,
                       Profile::superChip11,
                       Timing::realTime,
                       200,
                       ownColors,
                       true},
        PrecedenceCase{"set: one choice of its own, the others for all roms",
                       fixedForAll,
                       RomChoices{.instructionsPerFrame = std::optional<std::int32_t>(99)},
                       {},
                       knownGame,
                       Profile::chip48,
                       Timing::classic,
                       99,
                       allRomsColors,
                       true},
        PrecedenceCase{"override: the command line over the rom's own", automaticForAll,
                       RomChoices{.instructionsPerFrame = std::optional<std::int32_t>(50),
                                  .profile = ProfileChoice{.profile = Profile::modernChip8}},
                       PlayOverrides{.instructionsPerFrame = std::optional<std::int32_t>(500),
                                     .profile = ProfileChoice{.profile = Profile::chip48}},
                       knownGame, Profile::chip48, Timing::realTime, 500, allRomsColors, true},
        PrecedenceCase{"override: the command line over all roms and the database", automaticForAll,
                       std::nullopt, PlayOverrides{.timing = Timing::classic}, knownGame,
                       Profile::superChip11, Timing::classic, 200, shownDatabaseColors, false},
        PrecedenceCase{
            "override: automatic on the command line lets the database decide", fixedForAll,
            RomChoices{.profile = ProfileChoice{.profile = Profile::modernChip8}},
            PlayOverrides{.timing = automaticTiming,
                          .instructionsPerFrame = std::optional<std::int32_t>(),
                          .profile = ProfileChoice{.automatic = true}},
            knownGame, Profile::superChip11, Timing::realTime, 200, shownDatabaseColors, true},
        PrecedenceCase{"removed: no choice left is no settings of its own",
                       fixedForAll,
                       RomChoices{},
                       {},
                       knownGame,
                       Profile::chip48,
                       Timing::classic,
                       15,
                       allRomsColors,
                       false},
        PrecedenceCase{"an unknown rom's own automatic takes the fallback profile",
                       fixedForAll,
                       RomChoices{.profile = ProfileChoice{.automatic = true}},
                       {},
                       std::nullopt,
                       Profile::tavik,
                       Timing::classic,
                       15,
                       allRomsColors,
                       true}),
    [](const testing::TestParamInfo<PrecedenceCase>& info) {
        // GoogleTest allows no spaces or punctuation in a test name, so the case's index stands in
        // for its text. The index follows the order of the list, so a case put in the middle
        // renames those after it.
        return "Case" + std::to_string(info.index);
    });

// The database's colours wait for the user's leave under Automatic; the rom's own need none.
TEST(RomPrecedence, OwnColoursHoldWhateverTheDatabaseColoursSwitchSays) {
    for (bool useRomColors : {false, true}) {
        // Run with the switch both ways, since the rom's own colours must win even where the
        // database's are allowed.
        const RomPlayPick own = pickRomPlay(automaticForAll, allRomsColors, useRomColors,
                                            RomChoices{.colors = ownColors}, {}, knownGame, 4);
        EXPECT_EQ(own.colors, ownColors);
        // The database's colours must not linger in the play beside the rom's own, whichever way
        // the switch stands.
        EXPECT_FALSE(own.play.colors);
        // The counterpart without own colours shows that the switch does matter for this rom, so
        // the check above is not passed by a switch that does nothing.
        const RomPlayPick none = pickRomPlay(automaticForAll, allRomsColors, useRomColors,
                                             std::nullopt, {}, knownGame, 4);
        EXPECT_EQ(none.colors, useRomColors ? shownDatabaseColors : allRomsColors);
    }
}

struct TitleCase {
    PlaySettings allRoms;
    std::optional<RomChoices> own;
    std::optional<RomInfo> known;
    // Matters only for a rom without a record under Automatic: 4 bytes gives the fallback profile,
    // 5000 gives XO-CHIP by its size.
    std::size_t romSize;
    const char* title;
};

TEST(PickedRomTitle, SaysWhenTheRomRunsOnItsOwnSettings) {
    // Only the profile is fixed, so the title names CHIP-48 but still shows the record's 200 per
    // frame.
    const RomChoices ownProfile{.profile = ProfileChoice{.profile = Profile::chip48}};
    const RomChoices ownAutomatic{.profile = ProfileChoice{.automatic = true}};
    // The brackets appear when the database, the size, a fixed setting or the rom's own settings
    // decided something; a small unknown rom under plain Automatic has none. Real time is shown as
    // a speed per frame and classic by its name. An empty RomChoices does not count as own
    // settings, as the last case shows.
    const TitleCase cases[] = {
        {automaticForAll, std::nullopt, knownGame, 4,
         "Tavik - Spacefight 2091! (SUPER-CHIP 1.1, 200 per frame)"},
        {automaticForAll, std::nullopt, std::nullopt, 4, "Tavik - game.ch8"},
        {automaticForAll, ownAutomatic, knownGame, 4,
         "Tavik - Spacefight 2091! (SUPER-CHIP 1.1, 200 per frame, own settings)"},
        {automaticForAll, ownProfile, knownGame, 4,
         "Tavik - Spacefight 2091! (CHIP-48, 200 per frame, own settings)"},
        // Automatic chose nothing for it, yet its own settings are named.
        {automaticForAll, ownAutomatic, std::nullopt, 4,
         "Tavik - game.ch8 (Tavik, classic, own settings)"},
        {automaticForAll, RomChoices{.colors = ownColors}, std::nullopt, 5000,
         "Tavik - game.ch8 (XO-CHIP by its size, 100 per frame, own settings)"},
        {fixedForAll, RomChoices{}, std::nullopt, 4, "Tavik - game.ch8 (CHIP-48, classic)"},
    };
    for (const TitleCase& c : cases) {
        const RomPlayPick pick =
            pickRomPlay(c.allRoms, allRomsColors, true, c.own, {}, c.known, c.romSize);
        // The directories must not show: a rom without a record is named by the last part of its
        // path, one with a record by the record's name.
        EXPECT_EQ(pickedRomTitle(pick, c.known, "/home/me/roms/game.ch8"), c.title);
    }
}

using Entries = std::map<std::string, std::string>;

// Stands in for the settings file. The reader asks for entries by name and gets nullopt for a
// missing one, so a stored name it does not ask for cannot disturb it.
std::optional<RomChoices> readEntries(const Entries& entries) {
    return romChoicesFromEntries([&entries](const char* name) -> std::optional<std::string> {
        const auto found = entries.find(name);
        if (found == entries.end()) {
            return std::nullopt;
        }
        return found->second;
    });
}

TEST(RomChoicesEntries, EveryChoiceComesBackAsItWasStored) {
    // Covers both ends of the speed, 1 and 10000, and colours of zero, which must not be taken for
    // missing. Automatic is a stored choice too, so the empty inner optional must come back as set
    // and not as left out.
    const RomChoices cases[] = {
        RomChoices{Timing::realTime, std::optional<std::int32_t>(10000),
                   ProfileChoice{.profile = Profile::xoChip}, ownColors},
        RomChoices{automaticTiming, std::optional<std::int32_t>(), ProfileChoice{.automatic = true},
                   CellColors{0, 0, 0, 0xFFFFFFFF}},
        RomChoices{.timing = Timing::classic},
        RomChoices{.instructionsPerFrame = std::optional<std::int32_t>(1)},
        RomChoices{.profile = ProfileChoice{.profile = Profile::superChipModern}},
        RomChoices{.colors = allRomsColors},
    };
    for (const RomChoices& choices : cases) {
        const ChoiceEntries stored = romChoicesEntries(choices);
        const std::optional<RomChoices> read = readEntries(Entries(stored.begin(), stored.end()));
        // Stops the test here on a failed read, since the next check dereferences the result.
        ASSERT_TRUE(read);
        EXPECT_TRUE(*read == choices) << stored.size() << " entries";
    }
    // Kept out of the list above because it does not come back as itself: no entries are written,
    // and reading no entries gives nullopt.
    EXPECT_TRUE(romChoicesEntries(RomChoices{}).empty());
}

TEST(RomChoicesEntries, StoredInTheSettingsFilesOwnTexts) {
    // The round trip above would still pass if a name or text changed on both the writing and the
    // reading side. Fixing the texts here catches that, as entries stored earlier would no longer
    // be found. 4294967295 is the largest 32-bit value, so colours must be written as unsigned.
    const ChoiceEntries stored = romChoicesEntries(RomChoices{
        automaticTiming, std::optional<std::int32_t>(),
        ProfileChoice{.profile = Profile::superChip11}, CellColors{1, 4294967295u, 3, 4}});
    const Entries expected{{"Timing", "Automatic"},       {"Instructions per frame", "Automatic"},
                           {"Profile", "schip1.1"},       {"Background color", "1"},
                           {"Pixel color", "4294967295"}, {"Plane 2 color", "3"},
                           {"Both planes color", "4"}};
    // Compared as maps, so the order in which the entries are written is left free.
    EXPECT_EQ(Entries(stored.begin(), stored.end()), expected);
}

// A damaged or hostile file: what reads stands, the rest is the settings for all roms.
TEST(RomChoicesEntries, WhatDoesNotReadIsLeftToTheSettingsForAllRoms) {
    const Entries fullColors{{"Background color", "1"},
                             {"Pixel color", "2"},
                             {"Plane 2 color", "3"},
                             {"Both planes color", "4"}};
    // An expected nullopt means that not one choice could be read, which is different from a
    // RomChoices that holds some.
    struct Case {
        const char* name;
        Entries entries;
        std::optional<RomChoices> expected;
    };
    // The four colours are one choice: with one missing the other three are dropped too, and no
    // mixed set is made up.
    Entries threeColors = fullColors;
    threeColors.erase("Plane 2 color");
    Entries badColor = fullColors;
    // One more than the largest 32-bit value; cut to 32 bits it would pass as 0.
    badColor["Pixel color"] = "4294967296";
    Entries negativeColor = fullColors;
    // Some C library parsers accept a minus sign for unsigned numbers and would wrap this to
    // 4294967295, so the sign itself must be refused.
    negativeColor["Both planes color"] = "-1";
    Entries goodWithJunk{{"Timing", "Classic"}, {"Profile", "chip9"}, {"Keys", "\x01\xff"}};
    // A speed outside 1 to 10000 is dropped and not pulled to the nearest bound: 0 and 10001 both
    // leave the speed to the settings for all roms. A number must also fill its whole text, so
    // 12abc is not read as 12.
    const Case cases[] = {
        {"nothing at all", {}, std::nullopt},
        {"every text wrong",
         {{"Timing", "real time"},
          {"Instructions per frame", "0"},
          {"Profile", ""},
          {"Pixel color", "red"}},
         std::nullopt},
        {"instructions past the clamp", {{"Instructions per frame", "10001"}}, std::nullopt},
        {"instructions with a tail", {{"Instructions per frame", "12abc"}}, std::nullopt},
        {"instructions negative", {{"Instructions per frame", "-5"}}, std::nullopt},
        {"a very long text", {{"Profile", std::string(100000, 'x')}}, std::nullopt},
        {"three colours of four", threeColors, std::nullopt},
        {"a colour past 32 bits", badColor, std::nullopt},
        {"a negative colour", negativeColor, std::nullopt},
        {"all four colours", fullColors, RomChoices{.colors = CellColors{1, 2, 3, 4}}},
        {"one good entry among junk", goodWithJunk, RomChoices{.timing = Timing::classic}},
        {"automatic instructions",
         {{"Instructions per frame", "Automatic"}},
         RomChoices{.instructionsPerFrame = std::optional<std::int32_t>()}},
    };
    for (const Case& c : cases) {
        const std::optional<RomChoices> read = readEntries(c.entries);
        // Checked before the values, so that a choice read where none was expected, or the
        // reverse, fails under the case's name.
        EXPECT_EQ(read.has_value(), c.expected.has_value()) << c.name;
        // Unlike an assertion, the check above lets the loop go on, so an empty optional must not
        // be dereferenced here.
        if (read && c.expected) {
            EXPECT_TRUE(*read == *c.expected) << c.name;
        }
    }
}

} // namespace
