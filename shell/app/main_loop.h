#pragma once

#include "shell/app/frame_pacer.h"

// The main loop: one window message at most per pass, then either one pass of the menu or, in
// emulation mode, up to `maxInstructions` instructions with their timer counts and one key
// update. The keys change only when a window poll pumps the events, so the instructions between
// two polls may run as one batch. In classic timing a running rom runs as fast as it can; the
// menu and a critical message wait for the user instead, at most one idleTick at a time. In real
// time each pass of emulation is one frame, 60 a second by the wall clock, and the loop sleeps
// between them.

#include <chrono>
#include <cstdint>

struct Program;

// How long a pass with nothing to do waits for an event at most: about one refresh of the
// screen, so that what changes without an event (a frame handed over by the critical
// message's thread) is still shown in time.
inline constexpr std::chrono::milliseconds idleTick{16};

// The instructions the loop runs between two window polls in classic timing: far less time
// than the poll interval, so input is as prompt as with one instruction per pass.
inline constexpr std::uint32_t instructionsPerLoopPass = 1000;

// One pass of the loop.
void runMainLoopPass(Program& program, std::uint32_t maxInstructions = 1);

// Turns passes until the program's stopRequested is set: "Quit", the window destroyed, the end
// of a critical message.
void runMainLoop(Program& program);

// The clock that real-time frames are paced by; the system's until a test gives its own.
void setFrameClock(Program& program, FrameClock& clock);
