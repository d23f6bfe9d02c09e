// tavik-headless's command line: help, version, invalid arguments and refused roms.

#include "tests/tools/headless/run_headless.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>

namespace {

// The words are looked up as plain text. The spaces around the exit codes tie "  2 " to a column
// of its own, so that a 2 elsewhere, as in a range or a number, does not satisfy the check.
TEST(HeadlessCommandLine, HelpDocumentsEveryOptionAndTheExitStatus) {
    const HeadlessRun run = runHeadless({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* word :
         {"--steps N", "--delay D", "--key K:FROM-TO", "--poke ADDR=BYTE", "--print",
          "--screen FILE.pbm", "--trace", "--version", "ROM", "Exit status", "  0 ", "  2 ", "  3 ",
          "--profile NAME", "--realtime", "--ipf N", "--frames N"}) {
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
    }
}

TEST(HeadlessCommandLine, HelpListsEveryProfileName) {
    const HeadlessRun run = runHeadless({"--help"});
    // Only the text from the heading on is searched, so a profile named in an option's description
    // does not count. Without the heading, find gives npos and substr throws, which fails the
    // test.
    const std::string profiles = run.out.substr(run.out.find("Profiles:"));
    // The space after each name and the line break put before it make the match exact: "chip8 " is
    // not satisfied by the line of "chip8-modern".
    for (const char* name :
         {"tavik ", "chip8 ", "chip8-modern ", "chip48 ", "schip1.0 ", "schip1.1 "}) {
        EXPECT_NE(profiles.find(std::string("\n  ") + name), std::string::npos) << name;
    }
}

TEST(HeadlessCommandLine, VersionIsTheProjectVersion) {
    const HeadlessRun run = runHeadless({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, std::string("tavik-headless ") + TAVIK_VERSION + "\n");
}

// Each parameter is one whole command line, in which the argument "ROM" stands for the path of a
// rom that the test writes itself.
class HeadlessInvalidArguments : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(HeadlessInvalidArguments, ExitWith2AndTheReasonOnStderr) {
    // The two bytes are the jump 1200, to the address where CHIP-8 programs are loaded, so this
    // rom loops on itself. It is well formed, which leaves the arguments as the reason for a
    // refusal.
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
    // rfind from position 0 can match only at the very start, so this asks whether the message
    // begins with the program's name.
    EXPECT_EQ(run.err.rfind("tavik-headless: ", 0), 0u) << run.err;
}

// Many values lie just outside a range: 2147483648 is one more than a signed 32-bit number holds,
// 0x1000 is the first address past 4 KB, 0x10000 the first past 64 KB, and 256 the first value too
// big for a byte. 99999999999999999999 does not even fit in 64 bits. Other cases are wrong only in
// combination: --ipf and --frames without --realtime, or --delay with it. "Tavik" differs from a
// listed profile only by its capital, so names must match in case.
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
                    std::vector<std::string>{"--profile", "xochip", "--poke", "0x10000=1", "ROM"},
                    std::vector<std::string>{"--poke", "0x200=256", "ROM"},
                    std::vector<std::string>{"--poke", "0x200", "ROM"},
                    std::vector<std::string>{"--screen", "", "ROM"},
                    std::vector<std::string>{"", "ROM"}, std::vector<std::string>{"ROM", ""},
                    std::vector<std::string>{"--profile", "schip", "ROM"},
                    std::vector<std::string>{"--profile", "Tavik", "ROM"},
                    std::vector<std::string>{"ROM", "--profile"},
                    std::vector<std::string>{"--realtime", "--ipf", "0", "ROM"},
                    std::vector<std::string>{"--realtime", "--ipf", "10001", "ROM"},
                    std::vector<std::string>{"--ipf", "10", "ROM"},
                    std::vector<std::string>{"--realtime", "--frames", "0", "ROM"},
                    std::vector<std::string>{"--frames", "10", "ROM"},
                    std::vector<std::string>{"--realtime", "--delay", "3", "ROM"}));

// An empty argument names no file: taken as the rom, a later one replaced it unseen.
TEST(HeadlessCommandLine, AnEmptyArgumentIsRefusedWithItsReason) {
    const HeadlessRun run = runHeadless({"", writeRom("empty-argument", {0x12, 0x00})});
    EXPECT_EQ(run.exitCode, 2);
    // The empty arguments among the cases above are checked only for the exit status and the
    // message's prefix; here the reason itself is pinned down.
    EXPECT_NE(run.err.find("empty argument"), std::string::npos) << run.err;
}

// An empty `rom` means that no file is written, so the case is run on a path where nothing exists.
struct RefusedCase {
    const char* name;
    std::vector<std::uint8_t> rom;
    const char* reason;
};

// gtest finds this function through the type's namespace and prints the case by its name in place
// of a dump of its bytes, which for the large rom would be thousands of them.
void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class HeadlessRefusedRom : public testing::TestWithParam<RefusedCase> {};

TEST_P(HeadlessRefusedRom, ExitsWith2AndTheReasonOnStderr) {
    std::string path = temporaryPath("missing");
    if (!GetParam().rom.empty()) {
        path = writeRom(GetParam().name, GetParam().rom);
    }
    // A run with --print writes to standard output, so the empty output expected below shows that
    // the rom was refused before it could run.
    const HeadlessRun run = runHeadless({"--print", path});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind(std::string("tavik-headless: ") + GetParam().reason, 0), 0u) << run.err;
}

// 3584 is 4096 - 512: the 4 KB of memory less the 512 bytes below address 0x200, where a rom is
// loaded. The large case holds 3585 bytes, one too many.
INSTANTIATE_TEST_SUITE_P(
    Files, HeadlessRefusedRom,
    testing::Values(RefusedCase{"stars", {'*', '*', 0x12, 0x00}, "Corrupt rom or not a chip8 rom."},
                    RefusedCase{"large", std::vector<std::uint8_t>(3585, 0x12),
                                "Rom is too large: at most 3584 bytes fit in memory."},
                    RefusedCase{"missing", {}, "Cannot open rom: No such file or directory"}));

// Neither blocks: a FIFO without a writer would hold a plain open for ever.
TEST(HeadlessRefusedRomFile, EmptyFilesAndFilesThatAreNotRegularAreRefused) {
    // Nothing opens the FIFO for writing, so a reader that opened it in the ordinary blocking way
    // would hang this test instead of failing it.
    const std::string fifo = temporaryPath("fifo.ch8");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {writeRom("empty.ch8", {}), "Rom is empty: the file holds no bytes."},
        {fifo, "Cannot open rom: not a regular file."},
        {"/dev/null", "Cannot open rom: not a regular file."},
        {temporaryPath(""), "Cannot open rom: not a regular file."}, // a directory
    };
    for (const auto& c : cases) {
        const HeadlessRun run = runHeadless({"--print", c.path});
        EXPECT_EQ(run.exitCode, 2) << c.path;
        EXPECT_EQ(run.out, "") << c.path;
        // The whole message is compared here, line break included, so extra text after the reason
        // fails too.
        EXPECT_EQ(run.err, std::string("tavik-headless: ") + c.reason + "\n") << c.path;
    }
}

// The output files are opened before the run: one that cannot be written is refused at once,
// before a single trace line, and never hides the outcome of a run that already happened. A
// FIFO without a reader is refused rather than waited on.
TEST(HeadlessCommandLine, OutputFileThatCannotBeWrittenExitsWith2BeforeTheRun) {
    // 00FD is the exit instruction that SUPER-CHIP added, so the rom needs no step limit to come
    // to an end.
    const std::string rom = writeRom("exit", {0x00, 0xFD});
    const std::string fifo = temporaryPath("screen-fifo.pbm");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const char* option : {"--screen", "--save-state", "--audio", "--record"}) {
        // The two paths fail in different ways: one lies in a folder that does not exist, the
        // other exists but has no reader.
        for (const std::string& path : {temporaryPath("no/such/folder.out"), fifo}) {
            SCOPED_TRACE(std::string(option) + " " + path);
            // Both --print and --trace write to standard output, so it stays empty only if the
            // refusal comes before the first traced instruction.
            const HeadlessRun run = runHeadless({"--print", "--trace", option, path, rom});
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.out, "") << "nothing ran";
            // The comparison stops after the path and colon, because the reason that follows
            // depends on which path was refused.
            EXPECT_EQ(run.err.rfind("tavik-headless: cannot write " + path + ": ", 0), 0u)
                << run.err;
        }
    }
}

// An output path that is a symbolic link is refused before the run: the link is never followed
// (as root, one to a system file would have that file replaced) and never replaced either (one
// such as /dev/stdout stands in a system folder).
TEST(HeadlessCommandLine, OutputFileThatIsALinkIsRefusedBeforeTheRun) {
    const std::string rom = writeRom("linked", {0x00, 0xFD});
    const std::string precious = temporaryPath("precious");
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the program runs.
    std::ofstream(precious) << "kept";
    const std::string link = temporaryPath("link.out");
    // The target exists and can be written, so the link itself is the only ground for refusing the
    // path.
    std::filesystem::create_symlink(precious, link);
    for (const char* option : {"--screen", "--save-state", "--audio", "--record"}) {
        SCOPED_TRACE(option);
        const HeadlessRun run = runHeadless({"--print", option, link, rom});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "") << "nothing ran";
        EXPECT_EQ(run.err, "tavik-headless: cannot write " + link + ": it is a symbolic link\n");
        std::ifstream kept(precious);
        // The two checks tell the possible mistakes apart: changed text means that the link was
        // followed, a path that is no longer a link means that it was replaced. Both are made
        // after each option, so a failure names the option that caused it.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
        EXPECT_TRUE(std::filesystem::is_symlink(link));
    }
}

// Output lost to a full disk is a failure with its reason, not a finished run.
TEST(HeadlessCommandLine, WriteErrorsOnStandardOutputExitWith2) {
    // This rom jumps to itself for ever; only --steps brings the run to an end.
    const std::string rom = writeRom("print", {0x12, 0x00});
    for (const char* option : {"--print", "--trace"}) {
        // Linux's /dev/full refuses each write with ENOSPC, the error whose text is expected
        // below. Buffered output may meet that error only when it is flushed, so the exit status
        // has to take the final flush into account.
        const HeadlessRun run = runHeadless({option, "--steps", "100000", rom}, "/dev/full");
        EXPECT_EQ(run.exitCode, 2) << option;
        EXPECT_EQ(run.err,
                  "tavik-headless: cannot write standard output: No space left on device\n")
            << option;
    }
}

} // namespace
