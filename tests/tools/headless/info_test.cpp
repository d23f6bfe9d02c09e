// tavik-headless --info: what a file is, as the open-file dialog's preview tells it.

#include "tests/tools/headless/run_headless.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct InfoCase {
    const char* what;
    std::string path;
    int exitCode;
    std::string out;   // stdout starts with this
    std::string error; // stderr holds this
};

TEST(HeadlessInfo, TellsAKnownRomAnUnknownRomAndNoRom) {
    const std::string folder = std::filesystem::path(temporaryPath("info")).string();
    std::filesystem::create_directories(folder);
    // 00E0 1200: clear the screen, then loop.
    const std::vector<std::uint8_t> loop = {0x00, 0xE0, 0x12, 0x00};
    std::vector<std::uint8_t> large(0x1000, 0x00); // past the 3584 bytes from 0x200 of 4 KiB
    large[0] = 0x12;
    const InfoCase cases[] = {
        {"known", TAVIK_XO_DEMO_ROM, 0,
         "Tavik XO-CHIP demo\n"
         "Authors: Tavik's developers\n"
         "Released: 2026-12-20\n"
         "Platforms: XO-CHIP\n"
         "Plays as: XO-CHIP, 100 instructions per frame in real time\n"
         "\n"
         "Three 8 x 8 blocks",
         ""},
        {"unknown", writeRom("loop.ch8", loop), 0,
         "Not in the rom database.\n"
         "Plays as: Tavik, classic timing\n",
         ""},
        {"unknown, only XO-CHIP holds it", writeRom("large.ch8", large), 0,
         "Not in the rom database.\n"
         "Plays as: XO-CHIP by its size, 100 instructions per frame in real time\n",
         ""},
        {"empty", writeRom("empty.ch8", {}), 2, "", ": Not a rom.\nRom is empty"},
        {"marked", writeRom("marked.ch8", {'*', '*', 0x12, 0x00}), 2, "", ": Not a rom.\n"},
        {"a folder", folder, 2, "", ": Not a rom.\n"},
    };
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.what);
        const HeadlessRun run = runHeadless({"--info", c.path});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
        if (c.exitCode == 0) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err.rfind("tavik-headless: " + c.path, 0), 0u) << run.err;
            EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        }
    }
}

// The summary of a rom is all that --info writes: the rom does not run.
TEST(HeadlessInfo, DoesNotRunTheRom) {
    // 00FD: exit at once, which a run reports with status 3.
    const HeadlessRun run = runHeadless({"--info", writeRom("exit.ch8", {0x00, 0xFD})});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "Not in the rom database.\nPlays as: Tavik, classic timing\n");
}

TEST(HeadlessInfo, HelpDocumentsIt) {
    const HeadlessRun run = runHeadless({"--help"});
    EXPECT_NE(run.out.find("\n  --info  "), std::string::npos) << run.out;
}

} // namespace
