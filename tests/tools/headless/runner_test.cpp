// tavik-headless on tiny roms written here: critical messages, the trace, the key holds, the
// pokes and the beep count.

#include "tests/tools/headless/run_headless.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct CriticalCase {
    const char* name;
    Bytes rom;
    const char* message;
};

void PrintTo(const CriticalCase& c, std::ostream* out) {
    *out << c.name;
}

class HeadlessCriticalMessage : public testing::TestWithParam<CriticalCase> {};

TEST_P(HeadlessCriticalMessage, PrintsTheWholeTextAndExits3) {
    const std::string rom = writeRom(GetParam().name, GetParam().rom);
    const HeadlessRun run = runHeadless({rom});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(run.out, GetParam().message);
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Roms, HeadlessCriticalMessage,
    testing::Values(
        CriticalCase{"unknown",
                     {0x6A, 0x02, 0x81, 0x08},
                     "Rom is trying to execute unknown opcode 0x8108 at address 0x202.\n"
                     "\nPress any key to exit the emulator.\n"},
        CriticalCase{"exit",
                     {0x00, 0xFD},
                     "The game has requested to terminate the system.\n"
                     "Press any key to exit the emulator.\n"},
        CriticalCase{"outside",
                     {0x1F, 0xFF},
                     "Rom is trying to execute outside of memory at address 0xFFF.\n"
                     "\nPress any key to exit the emulator.\n"}));

// The fields of one trace line, by position: address, opcode, "V", V0-VF, "I", I, "SP", sp,
// "DT", delay timer, "ST", sound timer.
std::vector<std::string> fields(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

TEST(HeadlessTrace, OneLinePerInstructionWithTheStateItLeft) {
    // 6A02 VA = 2; 7A03 VA += 3; A123 I = 0x123; 220A calls 0x20A over a 0000 that is never
    // reached; 6007 V0 = 7; F015 delay timer = V0.
    const std::string rom = writeRom("trace", {0x6A, 0x02, 0x7A, 0x03, 0xA1, 0x23, 0x22, 0x0A, 0x00,
                                               0x00, 0x60, 0x07, 0xF0, 0x15});
    const HeadlessRun run = runHeadless({"--trace", "--steps", "6", rom});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = splitLines(run.out);
    ASSERT_EQ(lines.size(), 6u + 1u) << run.out;
    const std::vector<std::vector<std::string>> expected = {{"200", "6A02"}, {"202", "7A03"},
                                                            {"204", "A123"}, {"206", "220A"},
                                                            {"20A", "6007"}, {"20C", "F015"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto words = fields(lines[i]);
        ASSERT_EQ(words.size(), 27u) << lines[i];
        EXPECT_EQ(words[0], expected[i][0]) << lines[i];
        EXPECT_EQ(words[1], expected[i][1]) << lines[i];
        EXPECT_EQ(words[2], "V");
        EXPECT_EQ(words[19], "I");
        EXPECT_EQ(words[21], "SP");
        EXPECT_EQ(words[23], "DT");
        EXPECT_EQ(words[25], "ST");
    }
    EXPECT_EQ(fields(lines[0])[3 + 0xA], "02");
    EXPECT_EQ(fields(lines[1])[3 + 0xA], "05");
    EXPECT_EQ(fields(lines[2])[20], "123");
    EXPECT_EQ(fields(lines[3])[22], "1");
    EXPECT_EQ(fields(lines[4])[3 + 0x0], "07");
    EXPECT_EQ(fields(lines[4])[24], "00");
    EXPECT_EQ(fields(lines[5])[24], "07");
    EXPECT_EQ(lines[6], "Steps: 6, beeps: 0");
}

// The timers on a trace line are those the instruction left, before the tick of its pass, as
// --help says: with a delay of 0 every pass ticks, yet F015 shows the value it stored.
TEST(HeadlessTrace, TimersShowTheValuesBeforeThePassTicks) {
    // 6005 V0 = 5; F015 delay timer = V0; F018 sound timer = V0; 1206 jumps to itself.
    const std::string rom =
        writeRom("trace-timers", {0x60, 0x05, 0xF0, 0x15, 0xF0, 0x18, 0x12, 0x06});
    const HeadlessRun run = runHeadless({"--trace", "--delay", "0", "--steps", "4", rom});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = splitLines(run.out);
    ASSERT_EQ(lines.size(), 4u + 1u) << run.out;
    const std::vector<std::pair<std::string, std::string>> timers = {
        {"00", "00"}, {"05", "00"}, {"04", "05"}, {"03", "04"}};
    for (std::size_t i = 0; i < timers.size(); ++i) {
        EXPECT_EQ(fields(lines[i])[24], timers[i].first) << lines[i];
        EXPECT_EQ(fields(lines[i])[26], timers[i].second) << lines[i];
    }
}

struct KeyCase {
    std::vector<std::string> holds;
    std::vector<std::string> addresses;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << "holds";
    for (const std::string& hold : c.holds) {
        *out << " " << hold;
    }
}

class HeadlessKeyHolds : public testing::TestWithParam<KeyCase> {};

// E0A1 at 0x200 skips the jump back while key 0 is not held, reaching 6A01 at 0x204.
TEST_P(HeadlessKeyHolds, HoldTheKeyFromFirstToLastStepInclusive) {
    const std::string rom = writeRom("keys", {0xE0, 0xA1, 0x12, 0x00, 0x6A, 0x01});
    std::vector<std::string> arguments{"--trace", "--steps",
                                       std::to_string(GetParam().addresses.size())};
    for (const std::string& hold : GetParam().holds) {
        arguments.insert(arguments.end(), {"--key", hold});
    }
    arguments.push_back(rom);
    const HeadlessRun run = runHeadless(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = splitLines(run.out);
    ASSERT_EQ(lines.size(), GetParam().addresses.size() + 1);
    for (std::size_t i = 0; i < GetParam().addresses.size(); ++i) {
        EXPECT_EQ(fields(lines[i])[0], GetParam().addresses[i]) << "step " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Schedules, HeadlessKeyHolds,
    testing::Values(KeyCase{{}, {"200", "204"}}, KeyCase{{"0:1-2"}, {"200", "202", "200", "204"}},
                    KeyCase{{"0:1-1", "0:3-4"}, {"200", "202", "200", "202", "200", "204"}},
                    KeyCase{{"1:1-9"}, {"200", "204"}}, KeyCase{{"0:2-3"}, {"200", "204"}}));

TEST(HeadlessKeyWait, FX0AWaitsUntilTheHoldBegins) {
    // F50A at 0x200 waits for a key and puts it in V5.
    const std::string rom = writeRom("wait", {0xF5, 0x0A, 0x00, 0x00});
    const HeadlessRun run = runHeadless({"--trace", "--steps", "4", "--key", "c:3-3", rom});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = splitLines(run.out);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(fields(lines[1])[0], "200");
    EXPECT_EQ(fields(lines[1])[3 + 5], "00");
    EXPECT_EQ(fields(lines[2])[0], "200");
    EXPECT_EQ(fields(lines[2])[3 + 5], "0C");
    EXPECT_EQ(fields(lines[3])[0], "202");
}

TEST(HeadlessPokes, WriteMemoryAfterTheLoad) {
    // 6A01: the poke of 0x201 turns it into 6A42. A300 F165 loads V0 and V1 from 0x300 and
    // 0x301, past the rom. F029 points I at the small glyph of digit V0 = 0, whose first byte
    // the poke of 0x000 changed after the load had copied the font; F165 reads it back.
    const std::string rom =
        writeRom("poke", {0x6A, 0x01, 0xA3, 0x00, 0xF1, 0x65, 0xF0, 0x29, 0xF1, 0x65});
    const HeadlessRun run = runHeadless({"--trace", "--steps", "5", "--poke", "0x201=0x42",
                                         "--poke", "0x301=255", "--poke", "0=7", rom});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = splitLines(run.out);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(fields(lines[0])[3 + 0xA], "42");
    EXPECT_EQ(fields(lines[2])[3 + 0], "00");
    EXPECT_EQ(fields(lines[2])[3 + 1], "FF");
    EXPECT_EQ(fields(lines[4])[3 + 0], "07");
    EXPECT_EQ(fields(lines[4])[3 + 1], "90");
}

struct BeepCase {
    std::uint8_t sound;
    const char* delay;
    const char* steps;
    const char* summary;
};

void PrintTo(const BeepCase& c, std::ostream* out) {
    *out << "sound " << int{c.sound} << ", delay " << c.delay << ", " << c.steps << " steps";
}

class HeadlessBeeps : public testing::TestWithParam<BeepCase> {};

// 60NN F018: the sound timer starts at NN; the beep comes when a tick takes it from 1 to 0.
TEST_P(HeadlessBeeps, TheDividerCountsOneBeepPerSound) {
    const std::string rom = writeRom("beep", {0x60, GetParam().sound, 0xF0, 0x18});
    const HeadlessRun run =
        runHeadless({"--print", "--delay", GetParam().delay, "--steps", GetParam().steps, rom});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(splitLines(run.out).back(), GetParam().summary);
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, HeadlessBeeps,
    testing::Values(BeepCase{0, "1", "100", "Steps: 100, beeps: 0"},
                    BeepCase{1, "1", "100", "Steps: 100, beeps: 1"},
                    BeepCase{6, "20", "1000", "Steps: 1000, beeps: 1"},
                    // Six ticks of 20 instructions need more than the 100 steps run here.
                    BeepCase{6, "20", "100", "Steps: 100, beeps: 0"}));

// The addresses, or one field, of the trace lines, the summary line left out.
std::vector<std::string> traceColumn(const HeadlessRun& run, std::size_t field) {
    std::vector<std::string> column;
    for (const std::string& line : splitLines(run.out)) {
        if (line.rfind("Steps:", 0) != 0) {
            column.push_back(fields(line).at(field));
        }
    }
    return column;
}

constexpr std::size_t addressField = 0;
constexpr std::size_t shiftedField = 3 + 1; // V1
constexpr std::size_t delayField = 24;

TEST(HeadlessProfiles, TheProfileDecidesTheQuirks) {
    // 6181 6206 8126: V1 = 0x81 shifted right in place, or V2 = 6 shifted into V1.
    const std::string rom = writeRom("shift", {0x61, 0x81, 0x62, 0x06, 0x81, 0x26});
    const std::pair<const char*, const char*> cases[] = {
        {"tavik", "40"}, {"chip8", "03"}, {"chip8-modern", "03"}, {"schip1.1", "40"}};
    for (const auto& [profile, shifted] : cases) {
        const HeadlessRun run = runHeadless({"--trace", "--steps", "3", "--profile", profile, rom});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(traceColumn(run, shiftedField).back(), shifted) << profile;
    }
}

TEST(HeadlessRealTime, TheTimersTickAtTheEndOfEveryFrame) {
    // 6005 F015: the delay timer = 5; 1204 loops.
    const std::string rom = writeRom("frames", {0x60, 0x05, 0xF0, 0x15, 0x12, 0x04});
    const HeadlessRun run =
        runHeadless({"--trace", "--realtime", "--ipf", "3", "--steps", "8", rom});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> delays = {"00", "05", "05", "04", "04", "04", "03", "03"};
    EXPECT_EQ(traceColumn(run, delayField), delays);
    EXPECT_EQ(splitLines(run.out).back(), "Steps: 8, beeps: 0");
}

TEST(HeadlessRealTime, TheProfilesTickRateIsTheDefault) {
    const std::string rom = writeRom("frames", {0x60, 0x05, 0xF0, 0x15, 0x12, 0x04});
    const HeadlessRun run =
        runHeadless({"--trace", "--realtime", "--profile", "chip8", "--steps", "17", rom});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> delays = traceColumn(run, delayField);
    EXPECT_EQ(delays[14], "05") << "the VIP's 15 instructions make the first frame";
    EXPECT_EQ(delays[15], "04");
}

TEST(HeadlessRealTime, ADisplayWaitEndsTheFrame) {
    // 6005 F015, then sprites: with the display wait each sprite ends its frame.
    const std::string rom = writeRom(
        "wait-frames", {0x60, 0x05, 0xF0, 0x15, 0xD0, 0x01, 0xD0, 0x01, 0xD0, 0x01, 0x12, 0x0A});
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"chip8", {"00", "05", "05", "04", "03"}},
        {"chip8-modern", {"00", "05", "05", "05", "04"}},
    };
    for (const auto& [profile, delays] : cases) {
        const HeadlessRun run = runHeadless(
            {"--trace", "--realtime", "--ipf", "4", "--profile", profile, "--steps", "5", rom});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(traceColumn(run, delayField), delays) << profile;
    }
}

TEST(HeadlessRealTime, KeysChangeOnlyAtAFramesFirstStep) {
    // E09E at 0x200 skips the jump back while key 0 is held, reaching 6A01 at 0x204.
    const std::string rom = writeRom("frame-keys", {0xE0, 0x9E, 0x12, 0x00, 0x6A, 0x01});
    const HeadlessRun classic = runHeadless({"--trace", "--steps", "4", "--key", "0:2-9", rom});
    ASSERT_EQ(classic.exitCode, 0) << classic.err;
    EXPECT_EQ(traceColumn(classic, addressField),
              (std::vector<std::string>{"200", "202", "200", "204"}));
    const HeadlessRun frames =
        runHeadless({"--trace", "--realtime", "--ipf", "3", "--steps", "6", "--key", "0:2-9", rom});
    ASSERT_EQ(frames.exitCode, 0) << frames.err;
    EXPECT_EQ(traceColumn(frames, addressField),
              (std::vector<std::string>{"200", "202", "200", "202", "200", "204"}));
}

TEST(HeadlessRealTime, TheSummaryCountsTheTones) {
    // 6003 F018: three frames of tone, once; 1204 loops.
    const std::string rom = writeRom("tone", {0x60, 0x03, 0xF0, 0x18, 0x12, 0x04});
    const HeadlessRun run =
        runHeadless({"--print", "--realtime", "--ipf", "2", "--steps", "20", rom});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(splitLines(run.out).back(), "Steps: 20, beeps: 1");
}

// A frame that the vblank wait cut short counts as a frame: --frames stops where the page's
// frames do, not after frames times --ipf steps.
TEST(HeadlessRealTime, FramesStopAfterThatManyFramesWithOrWithoutTrace) {
    // A0 00, then D005 drawing forever: on the COSMAC VIP each draw ends its frame.
    const std::string rom = writeRom("frames", {0xA0, 0x00, 0xD0, 0x05, 0x12, 0x02});
    for (const char* output : {"--print", "--trace"}) {
        for (const char* profile : {"chip8", "chip48"}) {
            const HeadlessRun run = runHeadless(
                {output, "--realtime", "--profile", profile, "--ipf", "10", "--frames", "3", rom});
            ASSERT_EQ(run.exitCode, 0) << run.err;
            const std::string steps = profile == std::string("chip8") ? "6" : "30";
            EXPECT_EQ(splitLines(run.out).back(), "Steps: " + steps + ", beeps: 0")
                << output << " " << profile;
        }
    }
}

// Without --trace the passes run in batches up to each change of the keys; the outcome is the
// one of the passes run one by one.
TEST(HeadlessBatches, EndAsThePassesOneByOne) {
    // E09E: V0 += 1 while key 0 is held; the digit of V0 drawn afresh; the sound timer = V0.
    const std::string rom = writeRom("batches", {0xE0, 0x9E, 0x12, 0x06, 0x70, 0x01, 0x00, 0xE0,
                                                 0xF0, 0x29, 0xD1, 0x15, 0xF0, 0x18, 0x12, 0x00});
    const std::vector<std::string> arguments = {"--print",    "--steps", "20000",       "--key",
                                                "0:100-2000", "--key",   "0:3001-3002", rom};
    const HeadlessRun batched = runHeadless(arguments);
    std::vector<std::string> traced = arguments;
    traced.insert(traced.begin(), "--trace");
    const HeadlessRun oneByOne = runHeadless(traced, temporaryPath("one-by-one").c_str());
    ASSERT_EQ(batched.exitCode, 0) << batched.err;
    ASSERT_EQ(oneByOne.exitCode, 0) << oneByOne.err;
    std::ifstream tracedFile(temporaryPath("one-by-one"));
    std::vector<std::string> tracedLines;
    for (std::string line; std::getline(tracedFile, line);) {
        tracedLines.push_back(line);
    }
    const std::vector<std::string> lines = splitLines(batched.out);
    ASSERT_EQ(lines.size(), 32u + 1u);
    ASSERT_GE(tracedLines.size(), lines.size());
    EXPECT_EQ(std::vector<std::string>(tracedLines.end() - 33, tracedLines.end()), lines);
    EXPECT_NE(lines.back(), "Steps: 20000, beeps: 0");
}

} // namespace

namespace {

// The rom as instructions, the odd last byte as data; nothing runs.
TEST(HeadlessDisassembly, OneLinePerWordWithAddressBytesAndInstruction) {
    const std::string rom = writeRom("listing.ch8", {0x00, 0xE0, 0x6A, 0x2F, 0xD0, 0x15, 0x01, 0xE0,
                                                     0x8A, 0xB6, 0xF3, 0x65, 0x22, 0x08, 0xFF});
    const HeadlessRun run = runHeadless({"--disassemble", rom});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "200  00 E0  cls\n"
                       "202  6A 2F  ld va, 0x2F\n"
                       "204  D0 15  drw v0, v1, 5\n"
                       "206  01 E0  dw 0x01E0\n"
                       "208  8A B6  shr va, vb\n"
                       "20A  F3 65  ld v3, [i]\n"
                       "20C  22 08  call 0x208\n"
                       "20E  FF     db 0xFF\n");
    EXPECT_EQ(run.err, "");
}

// The same seed gives the same random numbers on every run; another seed other ones.
TEST(HeadlessSeed, ASeedRepeatsTheRandomNumbers) {
    const std::string rom = writeRom("random.ch8", {0xC0, 0xFF, 0xC1, 0xFF, 0xC2, 0xFF});
    const auto trace = [&](const char* seed) {
        const HeadlessRun run = runHeadless({"--trace", "--steps", "3", "--seed", seed, rom});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.out;
    };
    // Seed 1: the generator's well-known first values 41, 18467, 6334: low bytes 29 23 BE.
    EXPECT_NE(trace("1").find("204 C2FF V 29 23 BE"), std::string::npos) << trace("1");
    EXPECT_EQ(trace("0x10"), trace("16"));
    EXPECT_NE(trace("2"), trace("1"));
    const HeadlessRun bad = runHeadless({"--seed", "-1", rom});
    EXPECT_EQ(bad.exitCode, 2);
}

} // namespace
