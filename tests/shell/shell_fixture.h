#pragma once

#include "shell/app/program.h"
#include "shell/app/program_host.h"

#include <SDL.h>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// What every headless test starts from: SDL's dummy video driver, no desktop for GTK, settings
// in a temporary config home `folder`, the scripted dialogs and the menu's pauses of `program`
// recorded. Returns the folder.
std::filesystem::path prepareHeadlessRun(Program& program);

// The menu's pauses since prepareHeadlessRun, recorded in place of sleeping through them.
extern std::vector<std::chrono::milliseconds> menuPauses;

// A rom file of `bytes` in `folder`.
std::string writeRomFile(const std::filesystem::path& folder,
                         const std::vector<std::uint8_t>& bytes, const char* name = "test.ch8");

// The real program started headless (SDL's dummy video driver, no desktop for GTK) with the
// dialogs scripted, and shut down after each test. Settings live in a temporary config home.
class ShellTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A rom file of `bytes` in the test's own folder.
    std::string writeRom(const std::vector<std::uint8_t>& bytes, const char* name = "test.ch8");

    // Runs loop passes until `done` holds; false when it still does not after `limit`.
    bool runPassesUntil(const std::function<bool()>& done,
                        std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

    void runPasses(int count);

    // Runs passes until 20 in a row presented nothing: the screen (the menu, the debugger's) is
    // drawn and the window has settled. `presented` gets the count of frames presented by then.
    bool runUntilTheScreenRests(std::uint64_t* presented);

    // The program runs a rom (not the menu).
    bool emulating() const { return program.runState == RunState::running; }

    std::filesystem::path folder;
    // Each test's own program, and the host of its machine.
    std::unique_ptr<Program> ownedProgram = std::make_unique<Program>();
    Program& program = *ownedProgram;
    ProgramHost programHost{program};
};

// A key event (SDL_KEYDOWN or SDL_KEYUP) for the main window, as SDL pumps or pushes it.
void pushKey(SDL_Scancode key, Uint32 type);

// A key going down and up again, as the input library sees it when SDL pumps or pushes it.
void pressKey(SDL_Scancode key);

// The window system asking the program to end (the close box, Alt+F4).
void closeWindow();
