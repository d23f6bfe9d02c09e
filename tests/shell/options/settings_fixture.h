#pragma once

#include "shell/app/program.h"
#include "tests/support/config_home.h"

#include <memory>

// A test of the settings and the Options dialog: a temporary config home, and a program of its
// own whose settings they fill, show and change.
class SettingsTest : public ConfigHomeTest {
  protected:
    std::unique_ptr<Program> ownedProgram = std::make_unique<Program>();
    Program& program = *ownedProgram;
};
