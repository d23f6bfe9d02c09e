// tavik-headless's command line: help, version, invalid arguments and refused roms.

#include "tests/headless/run_headless.h"

#include <gtest/gtest.h>

namespace {

TEST(HeadlessCommandLine, HelpDocumentsEveryOptionAndTheExitStatus) {
    const HeadlessRun run = runHeadless({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    // The three statuses are searched with the spaces around them, so that a digit inside some
    // other word or number does not pass for their documentation.
    for (const char* word : {"--steps N", "--delay D", "--key K:FROM-TO", "--poke ADDR=BYTE",
                             "--print", "--screen FILE.pbm", "--trace", "--version", "ROM",
                             "Exit status", "  0 ", "  2 ", "  3 "}) {
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
    }
}

TEST(HeadlessCommandLine, VersionIsTheProjectVersion) {
    const HeadlessRun run = runHeadless({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, std::string("tavik-headless ") + TAVIK_VERSION + "\n");
}

// The parameter is a whole command line, in which the word ROM stands for the path of a rom that
// is written when the test body runs.
class HeadlessInvalidArguments : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(HeadlessInvalidArguments, ExitWith2AndTheReasonOnStderr) {
    // The bytes 12 00 are the CHIP-8 jump to 0x200, where roms start, so this rom loops on itself.
    // It is a valid one, which leaves the arguments as the reason for the refusal.
    const std::string rom = writeRom("valid", {0x12, 0x00});
    std::vector<std::string> arguments = GetParam();
    for (std::string& argument : arguments) {
        if (argument == "ROM") {
            argument = rom;
        }
    }
    const HeadlessRun run = runHeadless(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    // rfind from position 0 can match at the very start alone, which makes this a prefix test.
    EXPECT_EQ(run.err.rfind("tavik-headless: ", 0), 0u) << run.err;
}

// Several values sit one step past a limit: 2147483648 is 2^31, key G follows F, 0x1000 follows
// the last address 0xFFF and 256 follows the largest byte. The long steps value does not fit in 64
// bits, and the range 5-4 ends before it starts.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessInvalidArguments,
    testing::Values(std::vector<std::string>{}, std::vector<std::string>{"ROM", "ROM"},
                    std::vector<std::string>{"--fast", "ROM"},
                    std::vector<std::string>{"ROM", "--steps"},
                    std::vector<std::string>{"--steps", "ten", "ROM"},
                    std::vector<std::string>{"--steps", "-1", "ROM"},
                    std::vector<std::string>{"--steps", "99999999999999999999", "ROM"},
                    std::vector<std::string>{"--delay", "2147483648", "ROM"},
                    std::vector<std::string>{"--key", "G:1-2", "ROM"},
                    std::vector<std::string>{"--key", "10:1-2", "ROM"},
                    std::vector<std::string>{"--key", "1:0-2", "ROM"},
                    std::vector<std::string>{"--key", "1:5-4", "ROM"},
                    std::vector<std::string>{"--key", "1:5", "ROM"},
                    std::vector<std::string>{"--poke", "0x1000=1", "ROM"},
                    std::vector<std::string>{"--poke", "0x200=256", "ROM"},
                    std::vector<std::string>{"--poke", "0x200", "ROM"},
                    std::vector<std::string>{"--screen", "", "ROM"}));

struct RefusedCase {
    const char* name;
    std::vector<std::uint8_t> rom;
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup; without it a failure would show the struct's
// raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class HeadlessRefusedRom : public testing::TestWithParam<RefusedCase> {};

TEST_P(HeadlessRefusedRom, ExitsWith2AndTheReasonOnStderr) {
    std::string path = temporaryPath("missing");
    // An empty rom marks the case without a file: nothing is written, so opening the path has to
    // fail.
    if (!GetParam().rom.empty()) {
        path = writeRom(GetParam().name, GetParam().rom);
    }
    const HeadlessRun run = runHeadless({"--print", path});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind(std::string("tavik-headless: ") + GetParam().reason, 0), 0u) << run.err;
}

// 3585 is one byte more than the 3584 left of 4096 bytes of memory above 0x200 (4096 - 512).
INSTANTIATE_TEST_SUITE_P(
    Files, HeadlessRefusedRom,
    testing::Values(RefusedCase{"stars", {'*', '*', 0x12, 0x00}, "Corrupt rom or not a chip8 rom."},
                    RefusedCase{"large", std::vector<std::uint8_t>(3585, 0x12),
                                "Rom is too large: at most 3584 bytes fit in memory."},
                    RefusedCase{"missing", {}, "Cannot open rom: No such file or directory"}));

TEST(HeadlessCommandLine, ScreenFileThatCannotBeWrittenExitsWith2) {
    const std::string rom = writeRom("loop", {0x12, 0x00});
    const HeadlessRun run =
        runHeadless({"--steps", "10", "--screen", temporaryPath("no/such/folder.pbm"), rom});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
}

} // namespace
