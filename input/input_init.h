#pragma once

// Starts the input library for Tavik's action map and the main window. On failure it has
// already told the user in a message box; start-up then ends.
bool initInput();
