#include "platform/window/window.h"
#include "shell/app/main_loop.h"
#include "shell/app/program.h"
#include "shell/menu/menu.h"
#include "shell/settings/rom_folder.h"
#include "tests/shell/dialog_doubles.h"
#include "tests/shell/shell_fixture.h"

#include <SDL.h>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// ADD V0, 1; JP 0x200 and ADD V1, 2; JP 0x200.
const std::vector<std::uint8_t> countingInV0 = {0x70, 0x01, 0x12, 0x00};
const std::vector<std::uint8_t> countingInV1 = {0x71, 0x02, 0x12, 0x00};

// The window system dropping `path` on the main window, as SDL queues it.
void dropFile(const std::string& path) {
    SDL_Event event{};
    event.type = SDL_DROPFILE;
    event.drop.file = SDL_strdup(path.c_str());
    event.drop.windowID = SDL_GetWindowID(mainWindow);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

bool romIs(const Program& program, const std::vector<std::uint8_t>& rom) {
    return std::memcmp(program.machine.memory + Machine::romStart, rom.data(), rom.size()) == 0;
}

using RomDropTest = ShellTest;

// A rom dropped on the menu starts as a picked one does, its folder becomes the chooser's
// start; one dropped on a running rom takes its place.
TEST_F(RomDropTest, ADroppedRomStartsAtTheMenuAndReplacesARunningOne) {
    const std::filesystem::path games = folder / "games";
    std::filesystem::create_directories(games);
    const std::string first = writeRom(countingInV0, "games/first.ch8");
    runPasses(2);
    ASSERT_FALSE(emulating());
    dropFile(first);
    ASSERT_TRUE(runPassesUntil([this] { return emulating(); }));
    EXPECT_TRUE(romIs(program, countingInV0));
    EXPECT_TRUE(program.romLoaded);
    EXPECT_EQ(std::filesystem::path(romStartFolder()), games);

    runPasses(10);
    dropFile(writeRom(countingInV1, "second.ch8"));
    ASSERT_TRUE(runPassesUntil([this] { return romIs(program, countingInV1); }));
    EXPECT_EQ(program.machine.V[0], 0) << "the machine started afresh";
    EXPECT_TRUE(emulating());
    EXPECT_TRUE(dialogScript.boxes.empty());
}

// A file that is refused says why, and the running rom runs on.
TEST_F(RomDropTest, ARefusedDropSaysWhyAndTheRunningRomStays) {
    ASSERT_TRUE(startRom(program, writeRom(countingInV0).c_str()));
    dropFile((folder / "missing.ch8").string());
    ASSERT_TRUE(runPassesUntil([] { return !dialogScript.boxes.empty(); }));
    EXPECT_EQ(dialogScript.boxes[0].text, "Cannot open rom: No such file or directory");
    EXPECT_TRUE(romIs(program, countingInV0));
    EXPECT_TRUE(emulating());
}

// A file dropped by mistake on a running game: plainly no rom, it is refused with a message
// and the game runs on; a rom of another ending's name, or of none, still starts.
TEST_F(RomDropTest, ADroppedFileThatIsPlainlyNoRomIsRefusedAndTheGameRunsOn) {
    ASSERT_TRUE(startRom(program, writeRom(countingInV0).c_str()));
    const struct {
        std::vector<std::uint8_t> bytes;
        const char* name;
        const char* refusal;
    } refused[] = {
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0},
         "shot.ch8",
         "Not a rom: the file is a PNG image."},
        {countingInV1, "notes.txt",
         "Not a rom: a file ending in .txt is none (roms end in .ch8, .c8, .sc8, .xo8 or "
         "nothing)."},
    };
    for (const auto& file : refused) {
        SCOPED_TRACE(file.name);
        dialogScript.boxes.clear();
        dropFile(writeRom(file.bytes, file.name));
        ASSERT_TRUE(runPassesUntil([] { return !dialogScript.boxes.empty(); }));
        EXPECT_EQ(dialogScript.boxes[0].text, file.refusal);
        const std::uint8_t counted = program.machine.V[0];
        runPasses(10);
        EXPECT_NE(program.machine.V[0], counted) << "the game runs on";
        EXPECT_TRUE(romIs(program, countingInV0));
        EXPECT_TRUE(emulating());
    }
    dropFile(writeRom(countingInV1, "PONG"));
    ASSERT_TRUE(runPassesUntil([this] { return romIs(program, countingInV1); }));
    EXPECT_TRUE(emulating());
}

} // namespace
