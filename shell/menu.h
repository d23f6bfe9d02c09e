#pragma once

// The front-end menu: six entries drawn full screen with the text overlay, one of them
// highlighted (`menuSelection`), driven by the input actions up, down, select and escape.

// "Load rom\nClose rom\nResume emulation\nConfigure keys\nOptions\nQuit": line n is entry n.
extern const char* const menuText;

// Draws the menu on a cleared screen and presents it: a menu pass's picture, and the first
// frame of the start-up.
void showMenu();

// One pass: clear, draw the menu, read one action and act on it, clear.
void runMenuPass();

// Loads the rom at `path` into a reset machine and, when it is accepted, hands the loop over
// to emulation. "Load rom" does this with the picked file, start-up with a rom from the
// command line.
void startRom(const char* path);
