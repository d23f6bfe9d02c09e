#pragma once

#include "presentation/critical_message.h"
#include "presentation/run_flags.h"
#include "presentation/screen_state.h"

// The screen as the program starts and ends it: the renderer (renderer.h) with the display's
// geometry of the 64 x 32 mode at the start; at the end the critical message's thread, which
// draws with the device and the fonts, stopped and joined before they go.

// Starts the renderer of `screen` with `flags` (which outlive it) and places the 64 x 32
// display. False when the program cannot go on, as initRenderer says.
bool startScreen(ScreenState& screen, const RunFlags& flags);

// Joins `criticalMessage`'s thread if it is still up, then frees the renderer of `screen`. Safe
// after a failed or missing startScreen.
void stopScreen(ScreenState& screen, CriticalMessage& criticalMessage);
