#include "shell/app/main_loop.h"
#include "shell/app/program.h"
#include "shell/menu/menu.h"
#include "tests/shell/dialog_doubles.h"
#include "tests/shell/shell_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// ADD V0, 1; JP 0x200 and ADD V1, 2; JP 0x200: each counts in its own register.
const std::vector<std::uint8_t> countingInV0 = {0x70, 0x01, 0x12, 0x00};
const std::vector<std::uint8_t> countingInV1 = {0x71, 0x02, 0x12, 0x00};

class RestartTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        path = writeRom(countingInV0, "counting.ch8");
        ASSERT_TRUE(startRom(program, path.c_str()));
        runPasses(30);
        ASSERT_GT(program.machine.V[0], 0);
    }
    std::string path;
};

// The restart key reads the file again, as it is now, and starts it from its first
// instruction with every register cleared; the rom keeps running.
TEST_F(RestartTest, TheRestartKeyReadsTheFileAgainAndStartsItFromTheBeginning) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(countingInV1.data()), 4);
    pressKey(SDL_SCANCODE_HOME);
    ASSERT_TRUE(
        runPassesUntil([this] { return program.machine.memory[Machine::romStart] == 0x71; }));
    EXPECT_EQ(program.machine.V[0], 0);
    EXPECT_TRUE(emulating());
    EXPECT_TRUE(program.romLoaded);
    runPasses(10);
    EXPECT_GT(program.machine.V[1], 0);
    EXPECT_TRUE(dialogScript.boxes.empty());
}

// A rom whose file is gone says why, and the machine runs on with what it had.
TEST_F(RestartTest, ARomThatCanNoLongerBeReadSaysWhyAndRunsOn) {
    std::filesystem::remove(path);
    const std::uint8_t counted = program.machine.V[0];
    pressKey(SDL_SCANCODE_HOME);
    ASSERT_TRUE(runPassesUntil([] { return !dialogScript.boxes.empty(); }));
    EXPECT_EQ(dialogScript.boxes[0].text, "Cannot open rom: No such file or directory");
    EXPECT_EQ(std::memcmp(program.machine.memory + Machine::romStart, countingInV0.data(), 4), 0);
    EXPECT_TRUE(emulating());
    runPasses(10);
    EXPECT_NE(program.machine.V[0], counted) << "the rom stopped";
}

// At the menu the restart key does nothing: the stopped rom waits for "Resume emulation".
TEST_F(RestartTest, AtTheMenuTheRestartKeyDoesNothing) {
    pressKey(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(runPassesUntil([this] { return !emulating(); }));
    const Machine stopped = program.machine;
    pressKey(SDL_SCANCODE_HOME);
    runPasses(5);
    EXPECT_FALSE(emulating());
    EXPECT_EQ(std::memcmp(&stopped, &program.machine, sizeof program.machine), 0);
}

} // namespace
