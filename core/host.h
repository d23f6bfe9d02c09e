#pragma once

#include <cstdint>

// The few functions through which the core reaches the rest of the system. The program defines
// them in presentation/, input/ and shell/; the headless runner and the tests give their own.

// Puts a text on the screen. flags: 8 the menu, 0 a feedback text, 128 or 129 a critical
// message (the machine halts and the program ends at the next key press).
void showMessage(const char* text, std::uint8_t flags, int fontIndex, std::uint32_t color);

// Draws `display` and presents the frame at once.
void renderFrame();

// Recomputes the cell size and the vertical offset after `hiRes` changed.
void updateDisplayGeometry();

// The lowest keypad key whose flag in `keys` is set, or -1 when none is held.
int firstHeldKey();

// A modal error box with no owner window, caption "Tavik"; returns when it is dismissed.
void showErrorBox(const char* text);
