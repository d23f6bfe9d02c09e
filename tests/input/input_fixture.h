#pragma once

#include "core/machine.h"
#include "input/key_state.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// What the key refresh fills and reports, kept as the program keeps them: the reader of the keys,
// the machine whose keypad it fills, and whether an escape stopped the rom since the fixture
// started.
struct KeyedProgram {
    KeyReader reader;
    Machine machine;
    bool stopRequested = false;
};
extern KeyedProgram keyed;

// One key refresh into `keyed`, as the program's host does it for a running rom.
void refreshKeys();

// A started input library over a hidden SDL window (SDL's dummy video driver), with the
// settings file in a temporary XDG_CONFIG_HOME of its own, and a fresh KeyedProgram.
class InputTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the library again, as the program does at start-up; false when initInput failed.
    bool restartInput();

    // The settings file that stands for Tavik's key.
    std::string settingsFile() const;

    SDL_Window* window = nullptr;
    std::string configHome;
};

// Events as the keyboard sends them; pushed events reach the library at once.
void pressKey(SDL_Scancode key);
void releaseKey(SDL_Scancode key);
void repeatKey(SDL_Scancode key);
void tapKey(SDL_Scancode key);

// The message boxes shown since the fixture started (recorded by the none message box).
extern std::vector<std::string> shownBoxes;
