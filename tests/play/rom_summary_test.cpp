#include "core/none_host.h"
#include "core/rom.h"
#include "play/details/rom_summary.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace {

RomPlay playedAs(Profile profile, Timing timing, std::int32_t instructionsPerFrame,
                 bool chosenBySize = false) {
    RomPlay play;
    play.profile = profile;
    play.timing = timing;
    play.instructionsPerFrame = instructionsPerFrame;
    play.chosenBySize = chosenBySize;
    return play;
}

constexpr RomKey blitzKeys[] = {{"left", 4}, {"a", 5}, {"player2Up", 0xC}};

// The text of each kind of file: a rom the database tells all of (texts that are no clean
// UTF-8 on one line are cleaned, a description keeps its lines), one it knows only by title,
// one it does not know (on the fallback profile, and on XO-CHIP by its size), and no rom.
TEST(RomSummaryText, TellsWhatTheDatabaseKnowsAndHowAutomaticPlays) {
    RomInfo blitz{};
    blitz.title = "Blitz";
    blitz.keys = blitzKeys;
    const RomDetails blitzDetails{"Cosmac VIP CHIP-8, Modern CHIP-8",
                                  "David Winter",
                                  "1996",
                                  "Bomb the towers.\nUse 5 to drop a bomb.",
                                  "The fixed version.",
                                  "Octojam3",
                                  "gamejam"};
    RomInfo ownRom{};
    ownRom.title = "Own\tdemo \xFF";
    struct Case {
        const char* what;
        RomSummary summary;
        std::string text;
    };
    const Case cases[] = {
        {"known, every detail",
         {"", blitz, blitzDetails, playedAs(Profile::originalChip8, Timing::realTime, 15)},
         "Blitz\n"
         "Authors: David Winter\n"
         "Released: 1996\n"
         "Platforms: Cosmac VIP CHIP-8, Modern CHIP-8\n"
         "Origin: Octojam3 (game jam)\n"
         "Keys: left 4 (Q), a 5 (W), player2Up C (4)\n"
         "Plays as: CHIP-8 (COSMAC VIP), 15 instructions per frame in real time\n"
         "\n"
         "Bomb the towers.\n"
         "Use 5 to drop a bomb.\n"
         "\n"
         "The fixed version.\n"},
        {"known by title alone",
         {"", ownRom, RomDetails{.origin = "Ludum Dare"},
          playedAs(Profile::xoChip, Timing::realTime, 100)},
         "Own demo \xEF\xBF\xBD\n"
         "Origin: Ludum Dare\n"
         "Plays as: XO-CHIP, 100 instructions per frame in real time\n"},
        {"unknown",
         {"", std::nullopt, std::nullopt, playedAs(Profile::tavik, Timing::classic, 20)},
         "Not in the rom database.\n"
         "Plays as: Tavik, classic timing\n"},
        {"unknown, XO-CHIP by its size",
         {"", std::nullopt, std::nullopt, playedAs(Profile::xoChip, Timing::realTime, 100, true)},
         "Not in the rom database.\n"
         "Plays as: XO-CHIP by its size, 100 instructions per frame in real time\n"},
        {"no rom",
         {emptyRomText, std::nullopt, std::nullopt, {}},
         std::string("Not a rom.\n") + emptyRomText + "\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(romSummaryText(c.summary), c.text) << c.what;
    }
}

// The keys are named by the key map given: a key moved elsewhere, and one that no key plays.
TEST(RomSummaryText, NamesTheKeysOfTheKeyMapGiven) {
    RomInfo blitz{};
    blitz.title = "Blitz";
    blitz.keys = blitzKeys;
    KeypadKeyNames names = defaultKeypadKeyNames();
    EXPECT_EQ(names[0x4], "Q");
    EXPECT_EQ(names[0xC], "4");
    names[0x5] = "Space";
    names[0xC] = "";
    const RomSummary summary{"", blitz, std::nullopt,
                             playedAs(Profile::originalChip8, Timing::realTime, 15)};
    EXPECT_EQ(romSummaryText(summary, names),
              "Blitz\n"
              "Keys: left 4 (Q), a 5 (Space), player2Up C\n"
              "Plays as: CHIP-8 (COSMAC VIP), 15 instructions per frame in real time\n");
}

// Automatic decides whatever the user chose for the rom that runs.
TEST(RomSummary, AutomaticPlaysTheRomWhateverTheUserChose) {
    PlaySettings user;
    user.profile = {.profile = Profile::superChipModern};
    user.timing = Timing::realTime;
    user.instructionsPerFrame = 1000;
    user.fallbackProfile = Profile::originalChip8;
    const PlaySettings automatic = automaticSettings(user);
    EXPECT_TRUE(automatic.profile.automatic);
    EXPECT_TRUE(automatic.timing.automatic);
    EXPECT_EQ(automatic.instructionsPerFrame, std::nullopt);
    EXPECT_EQ(automatic.fallbackProfile, Profile::originalChip8);
}

std::vector<std::uint8_t> ownDemoRom() {
    std::ifstream file(std::string(TAVIK_ROMS_DIR) + "/tavik-xo-demo.ch8", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// A rom is opened in the session and summed up; a refused file leaves the session as it was.
TEST(RomSummary, OpensTheRomOrTellsWhyNot) {
    NoneHost host;
    PlaySession session(host);
    const std::vector<std::uint8_t> demo = ownDemoRom();
    ASSERT_FALSE(demo.empty());
    PlaySettings user;
    user.fallbackProfile = Profile::superChipModern;
    const RomSummary known = summarizeRom(session, demo.data(), demo.size(), "demo.ch8", user, 1);
    EXPECT_EQ(known.refusal, "");
    ASSERT_TRUE(known.known);
    EXPECT_EQ(known.known->title, "Tavik XO-CHIP demo");
    ASSERT_TRUE(known.details);
    EXPECT_EQ(known.details->authors, "Tavik's developers");
    EXPECT_EQ(known.play.profile, Profile::xoChip);
    EXPECT_TRUE(session.romOpen());

    // 00E0 1200: clear the screen and loop, on the fallback profile.
    const std::uint8_t loop[] = {0x00, 0xE0, 0x12, 0x00};
    const RomSummary unknown = summarizeRom(session, loop, sizeof loop, "loop.ch8", user, 1);
    EXPECT_EQ(unknown.refusal, "");
    EXPECT_FALSE(unknown.known);
    EXPECT_FALSE(unknown.details);
    EXPECT_EQ(unknown.play.profile, Profile::superChipModern);

    const std::uint8_t marked[] = {'*', '*', 0x12, 0x00};
    const RomSummary refused = summarizeRom(session, marked, sizeof marked, "x.ch8", user, 1);
    EXPECT_NE(refused.refusal, "");
    EXPECT_EQ(session.play().profile, Profile::superChipModern);
}

} // namespace
