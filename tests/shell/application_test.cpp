#include "platform/window/window.h"
#include "presentation/overlay.h"
#include "shell/app/application.h"
#include "shell/app/main_loop.h"
#include "shell/app/program.h"
#include "shell/menu/menu.h"
#include "tests/shell/dialog_doubles.h"
#include "tests/shell/shell_fixture.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

// Without a window there is no device: the failure goes to a box with no owner, dismissed
// with its button and so with no key to press, and the window system's reason follows in a
// box of its own, captioned "Error".
TEST(WindowCreation, FailureShowsBothBoxesAndEndsWithOne) {
    const auto ownProgram = std::make_unique<Program>();
    Program& program = *ownProgram;
    const std::filesystem::path folder = prepareHeadlessRun(program);
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_EQ(runApplication(program, CommandLine{}), 1);
    ASSERT_EQ(dialogScript.boxes.size(), 2u);
    const RecordedBox& critical = dialogScript.boxes[0];
    EXPECT_EQ(critical.text, "Failed to create main window!");
    EXPECT_EQ(critical.caption, "Tavik");
    EXPECT_EQ(critical.icon, BoxIcon::Error);
    EXPECT_FALSE(critical.ownedByMainWindow);
    const RecordedBox& reason = dialogScript.boxes[1];
    EXPECT_EQ(reason.text, lastWindowError());
    EXPECT_FALSE(reason.text.empty());
    EXPECT_EQ(reason.caption, "Error");
    EXPECT_EQ(reason.icon, BoxIcon::Information);
    EXPECT_FALSE(reason.ownedByMainWindow);
    std::filesystem::remove_all(folder);
}

// A rom on the command line starts at once, as "Load rom" would start it: here one that asks
// to end the system, which a key press then does; the program then exits with 3.
TEST(CommandLineRom, StartsAtOnce) {
    const auto ownProgram = std::make_unique<Program>();
    Program& program = *ownProgram;
    const std::filesystem::path folder = prepareHeadlessRun(program);
    CommandLine commandLine;
    commandLine.romPath = writeRomFile(folder, {0x00, 0xFD}); // the exit instruction
    // The user presses a key once the message is up, and again until the program ends: a press
    // that lands in the pass which raised the message is that pass's key update's, not the
    // message's.
    std::thread user([&program] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!program.flags.exitRequested && std::chrono::steady_clock::now() < end) {
            if (program.flags.haltShown) {
                pressKey(SDL_SCANCODE_X);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    EXPECT_EQ(runApplication(program, commandLine), 3);
    user.join();
    EXPECT_EQ(program.machine.lastOpcode, 0x00FD);
    EXPECT_TRUE(program.flags.exitRequested);
    EXPECT_TRUE(dialogScript.boxes.empty());
    std::filesystem::remove_all(folder);
}

struct BadRom {
    const char* name;
    std::vector<std::uint8_t> bytes; // empty: the path `none` in the folder, which is not a rom
    const char* message;
    const char* none = nullptr;
};

void PrintTo(const BadRom& rom, std::ostream* out) {
    *out << rom.name;
}

class BadCommandLineRom : public testing::TestWithParam<BadRom> {};

// A rom that cannot be read or is refused leaves the menu up, with the loader's message.
TEST_P(BadCommandLineRom, LeavesTheMenuWithItsMessage) {
    const auto ownProgram = std::make_unique<Program>();
    Program& program = *ownProgram;
    const std::filesystem::path folder = prepareHeadlessRun(program);
    CommandLine commandLine;
    commandLine.romPath = GetParam().bytes.empty() ? (folder / GetParam().none).string()
                                                   : writeRomFile(folder, GetParam().bytes);
    dialogScript.keysAfterBox = {SDL_SCANCODE_ESCAPE}; // then the menu's quit action
    EXPECT_EQ(runApplication(program, commandLine), 0);
    ASSERT_EQ(dialogScript.boxes.size(), 1u);
    EXPECT_EQ(dialogScript.boxes[0].text, GetParam().message);
    EXPECT_FALSE(program.romLoaded);
    EXPECT_EQ(program.machine.pc, 0x200u); // nothing ran
    EXPECT_STREQ(program.screen.overlay.messageText,
                 "Thanks for using Tavik!\nNow hang on while it terminates...");
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Roms, BadCommandLineRom,
    testing::Values(
        BadRom{"Missing", {}, "Cannot open rom: No such file or directory", "missing.ch8"},
        BadRom{"Directory", {}, "Cannot open rom: not a regular file.", "."},
        BadRom{"Refused", {0x2A, 0x2A, 0x12, 0x00}, "Corrupt rom or not a chip8 rom."}),
    [](const testing::TestParamInfo<BadRom>& info) { return info.param.name; });

} // namespace
