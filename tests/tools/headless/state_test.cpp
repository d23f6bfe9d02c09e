// --save-state and --load-state: a run cut in two through a state is the same run, and a state
// that does not fit is refused in one line.

#include "tests/tools/headless/run_headless.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>

namespace {

using Bytes = std::vector<std::uint8_t>;

// What a run printed, sorted: its trace lines, its screen rows and everything else (the
// summary and a halting message), each in order.
struct Printed {
    std::vector<std::string> trace;
    std::vector<std::string> screen;
    std::vector<std::string> other;
};

Printed sortLines(const std::string& out) {
    Printed printed;
    for (const std::string& line : splitLines(out)) {
        if (line.find(" V ") != std::string::npos) {
            printed.trace.push_back(line);
        } else if (!line.empty() && line.find_first_not_of("#.") == std::string::npos) {
            printed.screen.push_back(line);
        } else if (line.rfind("Steps: ", 0) != 0) {
            printed.other.push_back(line);
        }
    }
    return printed;
}

Bytes readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The demo rom, and random roms of a fixed seed: 128 instructions each, drawn from every kind
// but the return (jumps and calls inside the rom), so that most run hundreds of steps before a
// fault (a full stack, a store over the code, a run off the end), in either half of the run:
// the state must carry a halt too.
std::vector<std::string> romsToRun() {
    std::vector<std::string> roms = {TAVIK_DEMO_ROM};
    // Each pattern with the bits that are random; jumps and calls get an even target in the rom.
    struct Pattern {
        std::uint16_t fixed;
        std::uint16_t random;
    };
    constexpr Pattern patterns[] = {
        {0x00E0, 0x0000}, {0x00FF, 0x0000}, {0x00FE, 0x0000}, {0x3000, 0x0FFF}, {0x4000, 0x0FFF},
        {0x5000, 0x0FF0}, {0x6000, 0x0FFF}, {0x7000, 0x0FFF}, {0x8000, 0x0FF0}, {0x8004, 0x0FF0},
        {0x8005, 0x0FF0}, {0x8006, 0x0FF0}, {0x800E, 0x0FF0}, {0x9000, 0x0FF0}, {0xA300, 0x00FF},
        {0xC000, 0x0FFF}, {0xD000, 0x0FFF}, {0xE09E, 0x0F00}, {0xF007, 0x0F00}, {0xF015, 0x0F00},
        {0xF018, 0x0F00}, {0xF01E, 0x0F00}, {0xF029, 0x0F00}, {0xF033, 0x0F00}, {0xF055, 0x0300},
        {0xF065, 0x0F00}, {0x1200, 0x00FE}, {0x2200, 0x00FE},
    };
    std::mt19937 random(2024);
    for (int index = 0; index < 6; ++index) {
        Bytes bytes;
        for (int word = 0; word < 128; ++word) {
            const Pattern& pattern = patterns[random() % std::size(patterns)];
            const auto opcode =
                static_cast<std::uint16_t>(pattern.fixed | (random() & pattern.random));
            bytes.push_back(static_cast<std::uint8_t>(opcode >> 8));
            bytes.push_back(static_cast<std::uint8_t>(opcode));
        }
        roms.push_back(writeRom("random-" + std::to_string(index), bytes));
    }
    return roms;
}

TEST(HeadlessStates, ARunOf2NStepsEqualsNStepsSavedLoadedAndNMore) {
    constexpr int half = 1000; // a whole number of real-time frames of 10 instructions
    const std::vector<std::string> timings[] = {{}, {"--realtime", "--ipf", "10"}};
    for (const std::string& rom : romsToRun()) {
        for (const std::vector<std::string>& timing : timings) {
            SCOPED_TRACE(rom + (timing.empty() ? " classic" : " real time"));
            const auto run = [&](int steps, std::vector<std::string> more) {
                std::vector<std::string> arguments = {"--seed",  "5",       "--trace",
                                                      "--print", "--steps", std::to_string(steps)};
                arguments.insert(arguments.end(), timing.begin(), timing.end());
                arguments.insert(arguments.end(), more.begin(), more.end());
                arguments.push_back(rom);
                return runHeadless(arguments);
            };
            const std::string whole = temporaryPath("whole.tvs");
            const std::string middle = temporaryPath("middle.tvs");
            const std::string end = temporaryPath("end.tvs");
            const HeadlessRun one = run(2 * half, {"--save-state", whole});
            const HeadlessRun first = run(half, {"--save-state", middle});
            const HeadlessRun second = run(half, {"--load-state", middle, "--save-state", end});
            ASSERT_EQ(first.err, "");
            ASSERT_EQ(second.err, "");
            EXPECT_EQ(second.exitCode, one.exitCode);

            const Printed a = sortLines(one.out);
            const Printed b1 = sortLines(first.out);
            const Printed b2 = sortLines(second.out);
            std::vector<std::string> joined = b1.trace;
            joined.insert(joined.end(), b2.trace.begin(), b2.trace.end());
            EXPECT_EQ(joined, a.trace);
            EXPECT_EQ(b2.screen, a.screen);
            // The halting message comes from the half in which the rom halted.
            joined = b1.other;
            joined.insert(joined.end(), b2.other.begin(), b2.other.end());
            EXPECT_EQ(joined, a.other);
            // The whole machine, memory and all: the states at the end are the same bytes.
            EXPECT_EQ(readFile(end), readFile(whole));
            EXPECT_GT(readFile(whole).size(), 4096u);
        }
    }
}

// A state keeps the instructions per frame it was played at: loaded without --ipf, the run goes
// on at that speed and not at the profile's own, as the desktop and the page go on with it.
TEST(HeadlessStates, AStateRunsOnAtTheSpeedItWasSavedAt) {
    constexpr int half = 700; // a hundred frames of 7 instructions
    const auto run = [](int steps, std::vector<std::string> more) {
        std::vector<std::string> arguments = {
            "--seed", "5", "--trace", "--steps", std::to_string(steps), "--realtime"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        arguments.push_back(TAVIK_DEMO_ROM);
        return runHeadless(arguments);
    };
    const std::string middle = temporaryPath("speed.tvs");
    const HeadlessRun whole = run(2 * half, {"--ipf", "7"});
    const HeadlessRun first = run(half, {"--ipf", "7", "--save-state", middle});
    const HeadlessRun second = run(half, {"--load-state", middle});
    ASSERT_EQ(second.err, "");
    std::vector<std::string> joined = sortLines(first.out).trace;
    const std::vector<std::string> rest = sortLines(second.out).trace;
    joined.insert(joined.end(), rest.begin(), rest.end());
    EXPECT_EQ(joined, sortLines(whole.out).trace);
}

TEST(HeadlessStates, AStateThatDoesNotFitIsRefusedInOneLine) {
    const std::string rom = writeRom("loop", {0x70, 0x01, 0x12, 0x00});
    const std::string other = writeRom("other", {0x71, 0x01, 0x12, 0x00});
    const std::string state = temporaryPath("loop.tvs");
    ASSERT_EQ(runHeadless({"--steps", "7", "--save-state", state, rom}).exitCode, 0);
    const Bytes good = readFile(state);
    const std::string cut = temporaryPath("cut.tvs");
    std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(good.data()), 100);

    struct Case {
        std::string state;
        std::string rom;
        std::string reason;
    };
    const Case cases[] = {
        {state, other, "save state of another rom"},
        {cut, rom, "save state cut short"},
        {rom, rom, "not a Tavik save state"},
        {temporaryPath("none.tvs"), rom, "No such file or directory"},
        {testing::TempDir(), rom, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const HeadlessRun run = runHeadless({"--print", "--load-state", c.state, c.rom});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "tavik-headless: cannot load state " + c.state + ": " + c.reason + "\n");
    }
    // The state itself starts where it was saved: V0 counted 4 of the 7 steps.
    const HeadlessRun resumed =
        runHeadless({"--steps", "1", "--trace", "--load-state", state, rom});
    EXPECT_EQ(resumed.exitCode, 0) << resumed.err;
    EXPECT_EQ(resumed.out.rfind("202 1200 V 04 ", 0), 0u) << resumed.out;
}

// A classic state keeps its register delay: the resumed run's sound is the tail of the whole
// run's, its end-of-sound beep where the state's delay puts it rather than the default one.
TEST(HeadlessStates, AResumedClassicRunRecordsItsSoundAtTheStatesDelay) {
    // The sound timer set to 5 at step 2, then a loop; with a delay of 10 it ends at step 50.
    const std::string rom = writeRom("beep", {0x63, 0x05, 0xF3, 0x18, 0x12, 0x04});
    const std::string state = temporaryPath("beep.tvs");
    const std::string whole = temporaryPath("whole.wav");
    const std::string resumed = temporaryPath("resumed.wav");
    ASSERT_EQ(runHeadless({"--delay", "10", "--steps", "2", "--save-state", state, rom}).exitCode,
              0);
    ASSERT_EQ(runHeadless({"--delay", "10", "--steps", "100", "--audio", whole, rom}).exitCode, 0);
    const HeadlessRun run =
        runHeadless({"--steps", "98", "--load-state", state, "--audio", resumed, rom});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // 44 bytes of WAV header; the 2 steps before the state last 2 x 80 samples of 2 bytes.
    const Bytes a = readFile(whole);
    const Bytes b = readFile(resumed);
    ASSERT_EQ(a.size(), 44u + 100 * 80 * 2);
    ASSERT_GT(b.size(), 44u);
    EXPECT_EQ(Bytes(b.begin() + 44, b.end()), Bytes(a.begin() + 44 + 2 * 80 * 2, a.end()));
    EXPECT_NE(std::count(b.begin() + 44, b.end(), 0), static_cast<std::ptrdiff_t>(b.size() - 44))
        << "the beep sounds";
}

// A poke is checked against the memory of the machine that runs, the loaded state's.
TEST(HeadlessStates, APokeReachesTheMemoryOfTheLoadedStatesProfile) {
    const std::string rom = writeRom("loop-for-pokes", {0x12, 0x00});
    const std::string xoChip = temporaryPath("xochip.tvs");
    const std::string chip8 = temporaryPath("chip8.tvs");
    ASSERT_EQ(
        runHeadless({"--profile", "xochip", "--steps", "1", "--save-state", xoChip, rom}).exitCode,
        0);
    ASSERT_EQ(
        runHeadless({"--profile", "chip8", "--steps", "1", "--save-state", chip8, rom}).exitCode,
        0);
    struct Case {
        std::vector<std::string> profile;
        std::string state;
        int exitCode;
    };
    const Case cases[] = {
        {{}, xoChip, 0},
        {{"--profile", "xochip"}, chip8, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        std::vector<std::string> arguments = c.profile;
        arguments.insert(arguments.end(),
                         {"--steps", "1", "--poke", "0x2000=1", "--load-state", c.state, rom});
        const HeadlessRun run = runHeadless(arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(run.err.empty(), c.exitCode == 0) << run.err;
        if (c.exitCode != 0) {
            EXPECT_EQ(run.err, "tavik-headless: --poke address 0x2000 lies outside the memory "
                               "of chip8\n");
        }
    }
}

} // namespace
