#pragma once

#include <cstdint>

// The codes of Tavik's actions (input/action_table.cpp), all handed to the input library.
inline constexpr std::uint32_t firstActionCode = 9;
inline constexpr std::uint32_t lastActionCode = 50;

// Starts the input library for Tavik's action map and the main window. On failure it has
// already told the user in a message box; start-up then ends.
bool initInput();
