#pragma once

// The main loop: one window message at most per pass, then either one pass of the menu or, in
// emulation mode, up to `maxInstructions` emulation passes (each instruction with its timer
// count) and the key update. The keys change only when a window poll pumps the events, so
// the instructions between two polls may run as one batch. It runs as fast as it can; nothing
// in it waits on a clock.

#include <cstdint>

// The instructions the loop runs between two window polls: far less time than the poll
// interval, so input is as prompt as with one instruction per pass.
inline constexpr std::uint32_t instructionsPerLoopPass = 1000;

// True in emulation mode, false in the menu. The menu sets it when a rom starts or resumes;
// only the loop clears it.
extern bool emulating;

// One pass of the loop.
void runMainLoopPass(std::uint32_t maxInstructions = 1);

// Turns passes until stopRequested is set: "Quit", the window destroyed, the end of a critical
// message.
void runMainLoop();
