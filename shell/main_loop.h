#pragma once

// The main loop: one window message at most per pass, then either one pass of the menu or, in
// emulation mode, one instruction with its timer count and key update. It runs as fast as it
// can; nothing in it waits on a clock.

// True in emulation mode, false in the menu. The menu sets it when a rom starts or resumes;
// only the loop clears it.
extern bool emulating;

// One pass of the loop.
void runMainLoopPass();

// Turns passes until stopRequested is set: "Quit", the window destroyed, the end of a critical
// message.
void runMainLoop();
