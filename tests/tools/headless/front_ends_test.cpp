// The front ends play a rom alike: the play session that the desktop's rules, the page and the
// libretro core share, and tavik-headless, give the same profile, speed and screen for the same
// rom, and a state saved by one goes on in the other as in the first.

#include "core/none_host.h"
#include "play/play_session.h"
#include "tests/tools/headless/run_headless.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The display as tavik-headless --print writes it, every cell its colour index.
std::vector<std::string> screenOf(const Machine& machine) {
    std::vector<std::string> rows;
    for (std::uint32_t y = 0; y < machine.gridRows(); ++y) {
        std::string row;
        for (std::uint32_t x = 0; x < machine.gridColumns(); ++x) {
            row += static_cast<char>('0' + (machine.display[y * machine.gridColumns() + x] & 3));
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> printedScreen(const std::string& out) {
    std::vector<std::string> rows;
    for (std::string line : splitLines(out)) {
        if (line.size() >= 64 && line.find_first_not_of("#.0123") == std::string::npos) {
            for (char& c : line) {
                c = c == '#' ? '1' : c == '.' ? '0' : c;
            }
            rows.push_back(line);
        }
    }
    return rows;
}

std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The digits drawn one after another; SUPER-CHIP's variant first goes to 128 x 64 and draws the
// large digits.
const std::vector<std::uint8_t> digits = {0x60, 0x00, 0x61, 0x00, 0x62, 0x00, 0xF2,
                                          0x29, 0xD0, 0x15, 0x70, 0x05, 0x72, 0x01,
                                          0x42, 0x10, 0x62, 0x00, 0x12, 0x06};
const std::vector<std::uint8_t> large = {0x00, 0xFF, 0x60, 0x00, 0x61, 0x00, 0x62, 0x00,
                                         0xF2, 0x30, 0xD0, 0x1A, 0x70, 0x09, 0x71, 0x03,
                                         0x72, 0x01, 0x42, 0x0A, 0x62, 0x00, 0x12, 0x08};

TEST(FrontEnds, PlayARomAndItsStatesAlike) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> rom;
        Profile profile;
        std::int32_t instructionsPerFrame;
    };
    const Case cases[] = {
        {"chip8.ch8", digits, Profile::originalChip8, 15},
        {"schip.ch8", large, Profile::superChip11, 11},
        {"schip-low.ch8", digits, Profile::superChip10, 7},
        {"xochip.ch8", readBytes(TAVIK_XO_DEMO_ROM), Profile::xoChip, 100},
    };
    constexpr int frames = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string rom = writeRom(c.name, c.rom);
        NoneHost host;
        PlaySession session(host);
        const PlaySettings settings{
            Timing::realTime, c.instructionsPerFrame, {.profile = c.profile}, Profile::tavik};
        ASSERT_EQ(session.open(c.rom.data(), c.rom.size(), c.name, settings, 4), "");
        for (int frame = 0; frame < frames; ++frame) {
            session.runFrame();
        }
        const std::string profileName(profileInfo(c.profile).name);
        const HeadlessRun headless = runHeadless(
            {"--seed", "4", "--realtime", "--print", "--profile", profileName, "--ipf",
             std::to_string(c.instructionsPerFrame), "--frames", std::to_string(frames), rom});
        ASSERT_EQ(headless.err, "");
        EXPECT_EQ(printedScreen(headless.out), screenOf(session.machine()));

        // The session's state goes on in tavik-headless at the speed it holds (no --ipf).
        const std::string state = temporaryPath(std::string(c.name) + ".tvs");
        const std::vector<std::uint8_t> saved = session.saveState();
        std::ofstream(state, std::ios::binary)
            .write(reinterpret_cast<const char*>(saved.data()),
                   static_cast<std::streamsize>(saved.size()));
        for (int frame = 0; frame < frames; ++frame) {
            session.runFrame();
        }
        const HeadlessRun resumed =
            runHeadless({"--realtime", "--print", "--profile", profileName, "--load-state", state,
                         "--frames", std::to_string(frames), rom});
        ASSERT_EQ(resumed.err, "");
        EXPECT_EQ(printedScreen(resumed.out), screenOf(session.machine()));
    }
}

} // namespace
