// The play session as every front end drives it: a state that restores itself whatever the
// settings and the database say after it was saved, the state file's sections and refusals,
// the forms before it, the rewind ring, the kept flag registers and a rom opened by its size.

#include "core/crc32.h"
#include "core/little_endian.h"
#include "core/none_host.h"
#include "play/play_session.h"
#include "play/state_file.h"

#include <array>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

// v1 = 8; then for ever: v0 = shift (vX in place with the shift quirk, vY into vX without it),
// v0 += 1, a random v2, I = the small font, draw v0, v1, 5; the timer set to 3.
const std::vector<std::uint8_t> quirkyRom = {0x61, 0x08, 0x80, 0x16, 0x70, 0x01, 0xC2, 0xFF, 0xA0,
                                             0x00, 0xD0, 0x15, 0x63, 0x03, 0xF3, 0x15, 0x12, 0x02};

// For each profile, the database's record of a rom that runs on it with the shift quirk the
// other way round: a restore that took the profile's own quirks would run it otherwise.
constexpr RomQuirkChange shiftChanges[] = {
    {profileInfo(Profile::tavik).platformId, "shift", !quirksOf(Profile::tavik).shift},
    {profileInfo(Profile::originalChip8).platformId, "shift",
     !quirksOf(Profile::originalChip8).shift},
    {profileInfo(Profile::modernChip8).platformId, "shift", !quirksOf(Profile::modernChip8).shift},
    {profileInfo(Profile::chip48).platformId, "shift", !quirksOf(Profile::chip48).shift},
    {profileInfo(Profile::superChip10).platformId, "shift", !quirksOf(Profile::superChip10).shift},
    {profileInfo(Profile::superChip11).platformId, "shift", !quirksOf(Profile::superChip11).shift},
    {profileInfo(Profile::superChipModern).platformId, "shift",
     !quirksOf(Profile::superChipModern).shift},
    {profileInfo(Profile::xoChip).platformId, "shift", !quirksOf(Profile::xoChip).shift},
};

template <Profile P>
std::optional<RomInfo> quirkyLookup(const std::uint8_t*, std::size_t) {
    RomInfo info{"Quirky", P, 50, FontSet::vip};
    info.quirkChanges = std::span(&shiftChanges[static_cast<std::size_t>(P)], 1);
    info.quarterTurns = 1;
    return info;
}

constexpr RomLookup quirkyLookups[] = {
    quirkyLookup<Profile::tavik>,           quirkyLookup<Profile::originalChip8>,
    quirkyLookup<Profile::modernChip8>,     quirkyLookup<Profile::chip48>,
    quirkyLookup<Profile::superChip10>,     quirkyLookup<Profile::superChip11>,
    quirkyLookup<Profile::superChipModern>, quirkyLookup<Profile::xoChip>,
};

std::optional<RomInfo> unknownLookup(const std::uint8_t*, std::size_t) {
    return std::nullopt;
}

void runFrames(PlaySession& session, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        session.runFrame();
    }
}

// Settings that differ from the database's choice in everything a state holds.
PlaySettings otherSettings(Profile saved) {
    const Profile other =
        saved == Profile::superChip11 ? Profile::modernChip8 : Profile::superChip11;
    return PlaySettings{Timing::classic, 3, {.profile = other}, Profile::chip48};
}

// For each profile: a state saved under Automatic, restored after the settings changed the
// profile, the quirks, the fonts, the timing and the speed, and restored again in a session of
// its own as after a reload, runs on exactly as the machine that saved it did.
TEST(PlaySessionState, RestoresHowTheRomRanWhateverTheSettingsSayNow) {
    for (const ProfileInfo& info : profiles) {
        SCOPED_TRACE(info.name);
        const RomLookup lookup = quirkyLookups[static_cast<std::size_t>(info.profile)];
        NoneHost host;
        PlaySession session(host, lookup);
        ASSERT_EQ(session.open(quirkyRom.data(), quirkyRom.size(), "quirky.ch8", {}, 7), "");
        ASSERT_EQ(session.machine().profile, info.profile);
        ASSERT_NE(session.machine().quirks.shift, info.quirks.shift);
        runFrames(session, 5);
        const std::vector<std::uint8_t> saved = session.saveState();
        const RomPlay savedPlay = session.play();
        runFrames(session, 20);
        const auto expected = std::make_unique<MachineState>(session.machine().state());

        ASSERT_TRUE(session.applySettings(otherSettings(info.profile)));
        ASSERT_NE(session.play().instructionsPerFrame, savedPlay.instructionsPerFrame);
        ASSERT_EQ(session.restoreState(saved.data(), saved.size()), "");
        EXPECT_EQ(session.play(), savedPlay);
        // The same settings given again (the page does at every change of a colour) leave it.
        EXPECT_FALSE(session.applySettings(otherSettings(info.profile)));
        EXPECT_EQ(session.play(), savedPlay);
        runFrames(session, 20);
        EXPECT_TRUE(session.machine().state() == *expected);

        // After a reload: the user's settings chose another profile, the database is not asked.
        PlaySession reloaded(host, unknownLookup);
        ASSERT_EQ(reloaded.open(quirkyRom.data(), quirkyRom.size(), "quirky.ch8",
                                otherSettings(info.profile), 9),
                  "");
        ASSERT_EQ(reloaded.restoreState(saved.data(), saved.size()), "");
        EXPECT_EQ(reloaded.play().profile, savedPlay.profile);
        EXPECT_EQ(reloaded.play().instructionsPerFrame, savedPlay.instructionsPerFrame);
        EXPECT_EQ(reloaded.play().quarterTurns, savedPlay.quarterTurns);
        EXPECT_EQ(reloaded.machine().fonts, FontSet::vip);
        runFrames(reloaded, 20);
        EXPECT_TRUE(reloaded.machine().state() == *expected);
    }
}

struct SectionSpan {
    std::size_t at; // where the tag starts
    std::size_t size;
};

// Where the section `tag` lies in a state file.
SectionSpan findSection(const std::vector<std::uint8_t>& bytes, std::string_view tag) {
    std::size_t at = 10;
    while (at + 8 <= bytes.size() - 4) {
        const std::uint32_t size = readLittleU32(bytes.data() + at + 4);
        if (std::string_view(reinterpret_cast<const char*>(bytes.data() + at), 4) == tag) {
            return {at, size};
        }
        at += 8 + size;
    }
    return {0, 0};
}

void mendChecksum(std::vector<std::uint8_t>& bytes) {
    bytes.resize(bytes.size() - 4);
    appendLittleU32(bytes, crc32(bytes.data(), bytes.size()));
}

std::vector<std::uint8_t> withSection(std::vector<std::uint8_t> bytes, std::string_view tag,
                                      std::vector<std::uint8_t> body) {
    bytes.resize(bytes.size() - 4);
    bytes.insert(bytes.end(), tag.begin(), tag.end());
    appendLittleU32(bytes, static_cast<std::uint32_t>(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    appendLittleU32(bytes, 0);
    mendChecksum(bytes);
    return bytes;
}

std::vector<std::uint8_t> withoutSection(std::vector<std::uint8_t> bytes, std::string_view tag) {
    const SectionSpan section = findSection(bytes, tag);
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(section.at),
                bytes.begin() + static_cast<std::ptrdiff_t>(section.at + 8 + section.size));
    mendChecksum(bytes);
    return bytes;
}

std::vector<std::uint8_t> withByte(std::vector<std::uint8_t> bytes, std::string_view tag,
                                   std::size_t offset, std::uint8_t value) {
    bytes[findSection(bytes, tag).at + 8 + offset] = value;
    mendChecksum(bytes);
    return bytes;
}

class StateFileTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(session.open(quirkyRom.data(), quirkyRom.size(), "quirky.ch8", {}, 7), "");
        runFrames(session, 3);
        good = session.saveState();
    }

    NoneHost host;
    PlaySession session{host, quirkyLookup<Profile::superChip11>};
    std::vector<std::uint8_t> good;
};

TEST_F(StateFileTest, IsOneListOfTaggedSectionsTheLargestOfWhichIsBounded) {
    EXPECT_EQ(std::string(good.begin(), good.begin() + 8), std::string("TVKSAVE\0", 8));
    EXPECT_EQ(readLittleU16(good.data() + 8), stateFileVersion);
    for (const std::string_view tag : {"ROM ", "MACH", "CPU ", "DISP", "SND ", "MEM ", "play"}) {
        EXPECT_NE(findSection(good, tag).at, 0u) << tag;
    }
    EXPECT_EQ(findSection(good, "MEM ").size, 0x1000u);
    EXPECT_EQ(
        std::memcmp(good.data() + findSection(good, "ROM ").at + 8, session.romSha1().data(), 20),
        0);

    NoneHost xoHost;
    PlaySession xoChip(xoHost, quirkyLookup<Profile::xoChip>);
    ASSERT_EQ(xoChip.open(quirkyRom.data(), quirkyRom.size(), "quirky.ch8", {}, 7), "");
    EXPECT_EQ(xoChip.saveState().size(), largestStateFileSize());
}

TEST_F(StateFileTest, RefusesWhatItCannotTrustAndNamesTheSection) {
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 100);
    mendChecksum(cut);
    std::vector<std::uint8_t> damaged = good;
    damaged[200] ^= 1;
    std::vector<std::uint8_t> newer = good;
    newer[8] = 3;
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string reason;
    } cases[] = {
        {"empty", {}, "not a Tavik save state"},
        {"damaged", damaged, "save state damaged: its checksum does not match"},
        {"cut short", cut, "save state cut short"},
        {"a newer version", newer,
         "save state of format version 3, this Tavik reads versions 1 to 2"},
        {"no machine", withoutSection(good, "MACH"),
         "save state damaged: its section \"MACH\" is missing"},
        {"no memory", withoutSection(good, "MEM "),
         "save state damaged: its section \"MEM \" is missing"},
        {"a required section it does not know", withSection(good, "XTRA", {1, 2, 3}),
         "save state of a newer Tavik: unknown section \"XTRA\""},
        {"a section twice", withSection(good, "SND ", std::vector<std::uint8_t>(21)),
         "save state damaged: section \"SND \" given twice"},
        {"a section of the wrong size", withSection(withoutSection(good, "SND "), "SND ", {1}),
         "save state damaged: section \"SND \" of 1 bytes, expected 21"},
        {"another rom", withByte(good, "ROM ", 0, good[findSection(good, "ROM ").at + 8] ^ 1),
         "save state of another rom"},
        {"an unknown profile", withByte(good, "MACH", 0, 8), "save state of unknown profile 8"},
        {"a quirk neither on nor off", withByte(good, "MACH", 3, 2),
         "save state refused: a quirk neither on nor off"},
        {"unknown sprite edges", withByte(good, "MACH", 6, 3),
         "save state refused: unknown sprite edges"},
        {"unknown fonts", withByte(good, "MACH", 2, 4), "save state refused: unknown fonts"},
        {"a rom address outside memory", withByte(good, "MACH", 20, 0x10),
         "save state refused: rom address outside memory"},
        {"unknown flags", withByte(good, "CPU ", 0, 8), "save state refused: unknown flags"},
        {"a speed out of range", withByte(good, "play", 3, 1),
         "save state refused: how it was played is out of range"},
        {"a turn out of range", withByte(good, "play", 4, 4),
         "save state refused: how it was played is out of range"},
        {"memory of another size than the profile's",
         withSection(withoutSection(good, "MEM "), "MEM ", std::vector<std::uint8_t>(0x800)),
         "save state damaged: memory of 2048 bytes, expected 4096"},
    };
    const auto before = std::make_unique<MachineState>(session.machine().state());
    const RomPlay play = session.play();
    for (const auto& c : cases) {
        EXPECT_EQ(session.restoreState(c.bytes.data(), c.bytes.size()), c.reason) << c.name;
        EXPECT_TRUE(session.machine().state() == *before) << c.name;
        EXPECT_EQ(session.play(), play) << c.name;
    }
}

TEST_F(StateFileTest, SkipsAnOptionalSectionItDoesNotKnow) {
    const std::vector<std::uint8_t> later = withSection(good, "note", {'h', 'i'});
    runFrames(session, 4);
    EXPECT_EQ(session.restoreState(later.data(), later.size()), "");
    EXPECT_EQ(session.saveState(), good);
}

// The first form of the file, kept as a fixture (see tests/core), still loads: it held no
// speed, so the rom plays at what the settings resolve.
TEST(PlaySessionState, AStateOfTheFirstFormStillLoads) {
    std::ifstream file(TAVIK_STATE_FIXTURE, std::ios::binary);
    ASSERT_TRUE(file) << TAVIK_STATE_FIXTURE;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    const std::vector<std::uint8_t> rom = {0x00, 0xFF, 0xC0, 0xFF, 0xA3, 0x00, 0xD0, 0x15,
                                           0x71, 0x07, 0x62, 0x05, 0xF2, 0x15, 0x12, 0x02};
    NoneHost host;
    PlaySession session(host, unknownLookup);
    const PlaySettings settings{Timing::realTime, 33, {.profile = Profile::tavik}, Profile::tavik};
    ASSERT_EQ(session.open(rom.data(), rom.size(), "fixture.ch8", settings, 3), "");
    ASSERT_EQ(session.restoreState(bytes.data(), bytes.size()), "");
    EXPECT_TRUE(session.machine().hiRes);
    EXPECT_EQ(session.play().profile, Profile::tavik);
    EXPECT_EQ(session.play().timing, Timing::classic);
    EXPECT_EQ(session.play().instructionsPerFrame, 33);
    EXPECT_TRUE(session.machine().quirks == quirksOf(Profile::tavik));
}

// A state of this form, written by tavik-headless --seed 3 --steps 40 --save-state on the same
// 16-byte rom, is kept as a fixture: it stays readable, and holds the machine that the same run
// gives today.
TEST(PlaySessionState, AStateOfTheSectionedFormStaysReadable) {
    std::ifstream file(TAVIK_SECTIONED_STATE_FIXTURE, std::ios::binary);
    ASSERT_TRUE(file) << TAVIK_SECTIONED_STATE_FIXTURE;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    ASSERT_EQ(readLittleU16(bytes.data() + 8), 2);
    const std::vector<std::uint8_t> rom = {0x00, 0xFF, 0xC0, 0xFF, 0xA3, 0x00, 0xD0, 0x15,
                                           0x71, 0x07, 0x62, 0x05, 0xF2, 0x15, 0x12, 0x02};
    NoneHost host;
    PlaySession session(host, unknownLookup);
    ASSERT_EQ(session.open(rom.data(), rom.size(), "fixture.ch8", {}, 3), "");
    // A batch ends at each present of the display.
    for (std::uint32_t passes = 0; passes < 40;) {
        passes += session.runPasses(40 - passes);
    }
    const auto ran = std::make_unique<MachineState>(session.machine().state());
    session.restart(9);
    ASSERT_EQ(session.restoreState(bytes.data(), bytes.size()), "");
    EXPECT_TRUE(session.machine().state() == *ran);
    EXPECT_EQ(session.play().instructionsPerFrame, profileInfo(Profile::tavik).defaultTickrate);
}

// A stall while rewinding (a window dragged, a slow frame) counts as a tenth of a second at
// most, as a stall of play does: rewind does not jump over the minute it keeps.
TEST(RewindRing, CountsAStallAsATenthOfASecondAtMost) {
    RewindRing ring;
    MachineState state;
    state.timing = Timing::realTime;
    std::int64_t now = 0;
    for (int frame = 0; frame < 120; ++frame) {
        state.V[0] = static_cast<std::uint8_t>(frame);
        ring.keep(state, 1, now);
        now += RewindRing::framePeriod;
    }
    ring.start(now);
    ASSERT_TRUE(ring.step(state, now));
    EXPECT_EQ(state.V[0], 118);
    ASSERT_TRUE(ring.step(state, now + 10'000'000));
    EXPECT_EQ(state.V[0], 112); // six frames further back, not ten seconds
    ring.end(now + 10'000'000);

    // A stall of play between two kept states counts the same: a tenth of a second back from the
    // state after it reaches the frame before it.
    state.V[0] = 200;
    ring.keep(state, 1, now + 60'000'000);
    ring.start(now + 60'000'000);
    ASSERT_TRUE(ring.step(state, now + 60'000'000 + 150'000));
    EXPECT_EQ(state.V[0], 111);
}

// The debugger steps through real-time frames as play runs them (here each ends early, at the
// display wait of SUPER-CHIP 1.1's low mode) and takes each instruction back exactly.
TEST(PlaySessionDebugger, StepsThroughFramesAsPlayRunsThemAndBackExactly) {
    NoneHost host;
    PlaySession session(host, quirkyLookup<Profile::superChip11>);
    ASSERT_EQ(session.open(quirkyRom.data(), quirkyRom.size(), "quirky.ch8", {}, 5), "");
    ASSERT_EQ(session.machine().timing, Timing::realTime);
    NoneHost playHost;
    PlaySession played(playHost, quirkyLookup<Profile::superChip11>);
    ASSERT_EQ(played.open(quirkyRom.data(), quirkyRom.size(), "quirky.ch8", {}, 5), "");

    std::vector<MachineState> before;
    Debugger& debugger = session.debugger();
    for (int frame = 0; frame < 3; ++frame) {
        const int executed = played.runFrame();
        ASSERT_LT(executed, session.play().instructionsPerFrame);
        for (int step = 0; step < executed; ++step) {
            before.push_back(session.machine().state());
            debugger.startStepIn();
            ASSERT_EQ(debugger.advance(session.machine(), 1), DebugStop::done);
        }
        EXPECT_TRUE(session.machine().state() == played.machine().state()) << frame;
    }
    for (std::size_t back = before.size(); back-- > 0;) {
        ASSERT_TRUE(debugger.stepBack(session.machine()));
        EXPECT_TRUE(session.machine().state() == before[back]) << back;
    }
    EXPECT_FALSE(debugger.stepBack(session.machine()));
}

TEST(PlaySessionFlags, HandsOutTheFlagRegistersOnlyWhenTheyChanged) {
    NoneHost host;
    PlaySession session(host, quirkyLookup<Profile::superChip11>);
    ASSERT_EQ(session.open(quirkyRom.data(), quirkyRom.size(), "quirky.ch8", {}, 1), "");
    ASSERT_TRUE(session.keepsFlagRegisters());
    // A rom the front end has no kept registers for starts with zeros, and its changes count.
    session.machine().flagRegisters[1] = 3;
    EXPECT_EQ(session.changedFlagRegisters(), (PlaySession::FlagRegisters{0, 3}));
    const PlaySession::FlagRegisters kept = {1, 2, 3, 4, 5, 6, 7, 8};
    session.takeUpFlagRegisters(kept);
    EXPECT_EQ(session.machine().flagRegisters[7], 8);
    EXPECT_EQ(session.changedFlagRegisters(), std::nullopt);
    session.machine().flagRegisters[0] = 9;
    PlaySession::FlagRegisters changed = kept;
    changed[0] = 9;
    EXPECT_EQ(session.changedFlagRegisters(), changed);
    EXPECT_EQ(session.changedFlagRegisters(), std::nullopt);

    PlaySettings notKept;
    notKept.keepFlagRegisters = false;
    session.applySettings(notKept);
    session.machine().flagRegisters[0] = 10;
    EXPECT_FALSE(session.keepsFlagRegisters());
    EXPECT_EQ(session.changedFlagRegisters(), std::nullopt);

    PlaySession tavik(host, quirkyLookup<Profile::tavik>);
    ASSERT_EQ(tavik.open(quirkyRom.data(), quirkyRom.size(), "quirky.ch8", {}, 1), "");
    EXPECT_FALSE(tavik.keepsFlagRegisters());
}

// A rom the database does not know that only XO-CHIP's memory holds runs as XO-CHIP under
// Automatic, and the title says so; a refused rom leaves the one that ran.
TEST(PlaySessionOpen, RunsALargeUnknownRomAsXoChipAndKeepsTheRomBeforeARefusal) {
    NoneHost host;
    PlaySession session(host, unknownLookup);
    ASSERT_EQ(session.open(quirkyRom.data(), quirkyRom.size(), "small.ch8", {}, 1), "");
    EXPECT_EQ(session.title(), "Tavik - small.ch8");
    std::vector<std::uint8_t> large(70'000, 0x12);
    EXPECT_EQ(session.open(large.data(), large.size(), "huge.ch8", {}, 1),
              "Rom is too large: at most 65024 bytes fit in memory.");
    EXPECT_EQ(session.title(), "Tavik - small.ch8");
    EXPECT_EQ(session.machine().profile, Profile::tavik);
    ASSERT_EQ(session.open(large.data(), 4000, "/roms/big.ch8", {}, 1), "");
    EXPECT_EQ(session.machine().profile, Profile::xoChip);
    EXPECT_EQ(session.machine().timing, Timing::realTime);
    EXPECT_EQ(session.title(), "Tavik - big.ch8 (XO-CHIP by its size, 100 per frame)");
    session.close();
    EXPECT_EQ(session.title(), "Tavik");
    EXPECT_EQ(session.runFrame(), 0);
}

} // namespace
