// The one rule of Automatic, the one clamp, the title and the colours, and the one set of
// refusals of a rom, as every front end plays a rom.

#include "core/machine.h"
#include "core/none_host.h"
#include "play/rom_play.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

namespace {

// Its 200 per frame differs from the 30 that SUPER-CHIP 1.1 uses by itself, so a result of 200
// shows that the database's count was taken.
constexpr RomInfo knownSuperChipGame{"Spacefight 2091!", Profile::superChip11, 200};
// Without a tick rate the count has to come from the profile in force: 15 for the original CHIP-8.
constexpr RomInfo knownWithoutTickrate{"Pong", Profile::originalChip8, std::nullopt};
// Listed, but for a platform Tavik cannot run (XO-CHIP only): its tick rate means nothing here.
constexpr RomInfo knownForOtherPlatform{"Octojam title", std::nullopt, 1000};
// Ten times the upper limit of 10000, so the clamp has to cut a count that comes from the database
// as well as one from the user.
constexpr RomInfo knownPastTheLimit{"Fast", Profile::chip48, 100000};
// The fonts belong to the rom's entry, not to its profile. They are expected only where Automatic
// picks the profile.
constexpr RomInfo knownWithItsFonts{"Octo game", Profile::superChipModern, 30, FontSet::modern};

// One row of the table: play, known and romSize go into resolveRomPlay, and expected is what must
// come out. romSize stands last with a default of 4 bytes, which fits any profile's memory, so
// rows that leave it out are not decided by size.
struct PlayCase {
    const char* name;
    PlaySettings play;
    std::optional<RomInfo> known;
    RomPlay expected;
    std::size_t romSize = 4;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// PlayCase. Without it a failing case would be shown as raw bytes instead of its name.
void PrintTo(const PlayCase& c, std::ostream* out) {
    *out << c.name;
}

// Carries no state of its own; it only ties the test body below to the PlayCase values of the
// suite.
class ResolveRomPlayTest : public testing::TestWithParam<PlayCase> {};

// Five fields of the result are compared. Others, such as quirks and romAddress, are not, so a row
// need not fill them in. A row that names no fonts expects the value a RomPlay has by default.
TEST_P(ResolveRomPlayTest, TakesTheDatabasesWordOnlyWhereTheSettingsSayAutomatic) {
    const PlayCase& c = GetParam();
    const RomPlay got = resolveRomPlay(c.play, c.known, c.romSize);
    EXPECT_EQ(got.profile, c.expected.profile);
    EXPECT_EQ(got.timing, c.expected.timing);
    EXPECT_EQ(got.instructionsPerFrame, c.expected.instructionsPerFrame);
    EXPECT_EQ(got.fonts, c.expected.fonts);
    EXPECT_EQ(got.chosenBySize, c.expected.chosenBySize);
}

constexpr ProfileChoice automatic{.automatic = true};
// Only the profile is automatic here; the timing is fixed to real time. The fallback is CHIP-48
// rather than Tavik, so an unknown rom resolved to CHIP-48 at 30 shows that the fallback was used.
constexpr PlaySettings automaticPlay{Timing::realTime, std::nullopt, automatic, Profile::chip48};
// What the defaults were before Automatic: Tavik's machine in classic timing.
constexpr PlaySettings tavikClassic{Timing::classic, std::nullopt, {}, Profile::tavik};
// The reverse: a fixed profile with automatic timing. A rom the database can place gives real
// time, an unknown one classic. The count still follows the database under a fixed profile: 200 if
// known, otherwise the 12 of modern CHIP-8.
constexpr PlaySettings automaticTimingOnly{
    automaticTiming, std::nullopt, {.profile = Profile::modernChip8}, Profile::tavik};

// The count is the user's if set, else the database's, else the profile's, and is then held within
// 1 to 10000: 7 beats 200, 100000 becomes 10000, -5 becomes 1. An entry without a runnable profile
// counts as unknown, so its 1000 is dropped. Size matters only when the default settings find no
// profile: 3584 bytes still play as Tavik, 3585 as XO-CHIP. A profile the user chose stays even
// for 5000 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveRomPlayTest,
    testing::Values(
        PlayCase{"defaults, known: as its authors meant",
                 {},
                 knownSuperChipGame,
                 {Profile::superChip11, Timing::realTime, 200}},
        PlayCase{"defaults, known, no tick rate",
                 {},
                 knownWithoutTickrate,
                 {Profile::originalChip8, Timing::realTime, 15}},
        PlayCase{"defaults, unknown rom", {}, std::nullopt, {Profile::tavik, Timing::classic, 20}},
        PlayCase{"defaults, another platform: Tavik's machine",
                 {},
                 knownForOtherPlatform,
                 {Profile::tavik, Timing::classic, 20}},
        PlayCase{"Tavik in classic timing, known",
                 tavikClassic,
                 knownSuperChipGame,
                 {Profile::tavik, Timing::classic, 200}},
        PlayCase{"automatic timing, the user's profile, known",
                 automaticTimingOnly,
                 knownSuperChipGame,
                 {Profile::modernChip8, Timing::realTime, 200}},
        PlayCase{"automatic timing, the user's profile, unknown",
                 automaticTimingOnly,
                 std::nullopt,
                 {Profile::modernChip8, Timing::classic, 12}},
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
        PlayCase{"automatic, the rom's own fonts",
                 automaticPlay,
                 knownWithItsFonts,
                 {Profile::superChipModern, Timing::realTime, 30, FontSet::modern}},
        PlayCase{
            "the user's profile keeps its own fonts",
            {Timing::realTime, std::nullopt, {.profile = Profile::superChip11}, Profile::tavik},
            knownWithItsFonts,
            {Profile::superChip11, Timing::realTime, 30, FontSet::superChip}},
        PlayCase{"the user's profile, unknown rom",
                 {Timing::classic, std::nullopt, {.profile = Profile::superChip10}, Profile::tavik},
                 std::nullopt,
                 {Profile::superChip10, Timing::classic, 30}},
        PlayCase{"defaults, unknown, larger than Tavik's memory: XO-CHIP by its size",
                 {},
                 std::nullopt,
                 {.profile = Profile::xoChip,
                  .timing = Timing::realTime,
                  .instructionsPerFrame = 100,
                  .fonts = FontSet::modern,
                  .chosenBySize = true},
                 3585},
        PlayCase{"defaults, unknown, the largest rom XO-CHIP holds",
                 {},
                 std::nullopt,
                 {.profile = Profile::xoChip,
                  .timing = Timing::realTime,
                  .instructionsPerFrame = 100,
                  .fonts = FontSet::modern,
                  .chosenBySize = true},
                 65024},
        PlayCase{"defaults, unknown, the largest rom Tavik's memory holds",
                 {},
                 std::nullopt,
                 {Profile::tavik, Timing::classic, 20},
                 3584},
        PlayCase{"defaults, another platform, larger than Tavik's memory",
                 {},
                 knownForOtherPlatform,
                 {.profile = Profile::xoChip,
                  .timing = Timing::realTime,
                  .instructionsPerFrame = 100,
                  .fonts = FontSet::modern,
                  .chosenBySize = true},
                 5000},
        PlayCase{"the user's profile, unknown, larger than its memory: its own",
                 {Timing::classic, std::nullopt, {.profile = Profile::superChip11}, Profile::tavik},
                 std::nullopt,
                 {Profile::superChip11, Timing::classic, 30},
                 5000},
        PlayCase{"the user's count past the limit is clamped",
                 {Timing::realTime, 123456, automatic, Profile::tavik},
                 std::nullopt,
                 {Profile::tavik, Timing::realTime, 10000}},
        PlayCase{"the user's count below the limit is clamped",
                 {Timing::realTime, -5, automatic, Profile::tavik},
                 std::nullopt,
                 {Profile::tavik, Timing::realTime, 1}}));

// Holds the settings, not a finished RomPlay; the test resolves them first, so the title is
// checked against what the rom would really play as.
struct TitleCase {
    PlaySettings play;
    std::optional<RomInfo> known;
    std::size_t romSize;
    const char* title;
};

// The name is the database's title, or the file name without its folders. The brackets give the
// profile and then either "classic" or the count. They are left out when Automatic finds neither
// an entry nor a size to go by, as for the 4 unknown bytes.
TEST(RomPlayTitle, NamesTheRomAndWhatItPlaysAsUnlessAutomaticChoseNothing) {
    const TitleCase cases[] = {
        {{}, knownSuperChipGame, 4, "Tavik - Spacefight 2091! (SUPER-CHIP 1.1, 200 per frame)"},
        {{}, std::nullopt, 4, "Tavik - game.ch8"},
        {{}, std::nullopt, 5000, "Tavik - game.ch8 (XO-CHIP by its size, 100 per frame)"},
        {{Timing::classic, std::nullopt, {.profile = Profile::chip48}, Profile::tavik},
         std::nullopt,
         4,
         "Tavik - game.ch8 (CHIP-48, classic)"},
        {{Timing::realTime, 9, {.profile = Profile::xoChip}, Profile::tavik},
         knownSuperChipGame,
         4,
         "Tavik - Spacefight 2091! (XO-CHIP, 9 per frame)"},
    };
    for (const TitleCase& c : cases) {
        const RomPlay play = resolveRomPlay(c.play, c.known, c.romSize);
        EXPECT_EQ(romPlayTitle(c.play, play, c.known, "/home/me/roms/game.ch8"), c.title);
    }
}

TEST(ShownCellColors, TakeTheRomsColoursUnderAutomaticWhereTheUserLetsThem) {
    RomInfo known = knownSuperChipGame;
    // Only the first two of the four colours count. The zeros after them must not reach the
    // screen, so the user's 3 and 4 are expected in those places.
    known.colors = RomColors{2, {0xFF112233, 0xFF445566, 0, 0}};
    const CellColors user{1, 2, 3, 4};
    // This local is a resolved RomPlay and hides the settings of the same name at namespace scope.
    const RomPlay automaticPlay = resolveRomPlay({}, known, 4);
    EXPECT_EQ(shownCellColors(user, true, automaticPlay),
              (CellColors{0xFF112233, 0xFF445566, 3, 4}));
    // With the flag off the user's four colours stay whole, even though the play carries the
    // rom's.
    EXPECT_EQ(shownCellColors(user, false, automaticPlay), user);
    // The same entry with colours, but a profile chosen by the user: the flag alone is not enough
    // to bring the rom's colours in.
    const RomPlay chosen = resolveRomPlay(
        {Timing::classic, std::nullopt, {.profile = Profile::superChip11}}, known, 4);
    EXPECT_EQ(shownCellColors(user, true, chosen), user);
}

// Every refusal leaves the machine as it was: its profile, its memory, its rom.
TEST(LoadRomForPlay, RefusesWithOneTextAndLeavesTheMachineAsItWas) {
    NoneHost host;
    const auto machine = std::make_unique<Machine>(host);
    const std::vector<std::uint8_t> running = {0x12, 0x00};
    // A null result means the rom was loaded. The two bytes 1200 jump to themselves at 0x200, so
    // the machine holds a valid rom before the refusals begin.
    ASSERT_EQ(loadRomForPlay(*machine, running.data(), running.size(), RomPlay{}, 1), nullptr);
    // A separate copy, so that later loads into the machine cannot change what they are compared
    // with.
    const auto before = std::make_unique<MachineState>(machine->state());

    // No entry and 5000 bytes, more than the 3584 Tavik holds, so this resolves to XO-CHIP by
    // size.
    RomPlay xoChip = resolveRomPlay({}, std::nullopt, 5000);
    RomPlay superChip;
    superChip.profile = Profile::superChip11;
    // Setting the profile field does not touch the quirks, so a RomPlay built by hand needs both
    // set together.
    superChip.quirks = quirksOf(Profile::superChip11);
    RomPlay placedHigh = xoChip;
    // Two bytes placed here would need 0xFFFF and 0x10000, one past the end of 64 KiB. The rom is
    // refused for its place, yet the text still names the limit counted from 0x200: 65536 - 512 =
    // 65024.
    placedHigh.romAddress = 0xFFFF;
    // The sizes 3585 and 65025 are each one byte over their profile's limit. The last case has a
    // size that fits, so only its content can be the reason for the refusal.
    const struct {
        std::size_t size;
        std::uint8_t first;
        const RomPlay* play;
        const char* refusal;
    } cases[] = {
        {0, 0x12, &superChip, "Rom is empty: the file holds no bytes."},
        {3585, 0x12, &superChip, "Rom is too large: at most 3584 bytes fit in memory."},
        {65025, 0x12, &xoChip, "Rom is too large: at most 65024 bytes fit in memory."},
        {2, 0x12, &placedHigh, "Rom is too large: at most 65024 bytes fit in memory."},
        {2, '*', &superChip, "Corrupt rom or not a chip8 rom."},
    };
    for (const auto& c : cases) {
        // One byte more than the case asks for, so data() points at real storage even for size 0.
        // The call passes c.size, so the extra byte is not part of the rom.
        std::vector<std::uint8_t> rom(c.size + 1, c.first);
        const char* refusal = loadRomForPlay(*machine, rom.data(), c.size, *c.play, 2);
        ASSERT_NE(refusal, nullptr) << c.size;
        EXPECT_STREQ(refusal, c.refusal);
        // The same snapshot serves every case, so a change left behind by one refusal shows up at
        // once, under that refusal's text.
        EXPECT_TRUE(machine->state() == *before) << c.refusal;
    }
    // After all the refusals the same machine must still take a rom, here one that also changes
    // its profile.
    std::vector<std::uint8_t> large(5000, 0x12);
    ASSERT_EQ(loadRomForPlay(*machine, large.data(), large.size(), xoChip, 3), nullptr);
    EXPECT_EQ(machine->profile, Profile::xoChip);
    // romEnd is one past the last byte: 512 + 5000 = 5512, with the rom's last byte at 5511.
    EXPECT_EQ(machine->romEnd, 0x200u + 5000);
}

} // namespace
