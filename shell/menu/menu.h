#pragma once

// The shell's menu part: the full-screen menu and its entries, the recent rom, the rom dropped
// on the window and the open-file dialog's preview of a rom. It owns what the menu shows and
// which rom it opens; playing that rom is the play part's.

// The front-end menu: six entries drawn full screen with the text overlay, one of them
// highlighted (`Program::menuSelection`), driven by the input actions up, down, select and
// escape.

#include <chrono>
#include <cstdint>

struct Program;

// "Load rom\nClose rom\nResume emulation\nConfigure keys\nOptions\nQuit": line n is entry n.
extern const char* const menuText;

// One pass: draw the menu when the screen does not show it as it is, read one action and act
// on it. Every press is handled, one a pass, in the order it came, however fast the presses
// follow each other; a pass with nothing to do waits for the next event or idleTick.
void runMenuPass(Program& program);

// Starts (true) or stops (false) reading the input library after each input event for the
// menu. Started right after the input library, so that the library sees each event first;
// stopped before the library goes.
void watchMenuPresses(Program& program, bool watch);

// Checks the rom at `path` and, only when it is accepted, loads it into a reset machine, shows
// its display (black) and hands the loop over to emulation; a refused rom leaves the machine
// and `romLoaded` as they were. True when the rom was accepted; an accepted rom goes to the
// desktop's recently used files once the menu is back (recent_rom.h). "Load rom" does this with
// the picked file, start-up with a rom from the command line.
bool startRom(Program& program, const char* path);

// Shows `text` as feedback. In the menu and the debugger it holds the loop still for `pause`,
// through the menu's pause (`MenuState::pause`). While a rom runs it is a notice over the display
// instead (presentation/notice.h), up for at least `pause` and longer by its length, shown at once:
// the rom and the keys go on meanwhile, and the next feedback replaces it.
void showFeedback(Program& program, const char* text, std::chrono::milliseconds pause);

// Once the notice over a running rom has had its time, shows the display again without it; the
// main loop calls it in every pass.
void endShownNotice(Program& program);
