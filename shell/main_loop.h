#pragma once

#include "shell/frame_pacer.h"

// The main loop: one window message at most per pass, then either one pass of the menu or, in
// emulation mode, one instruction with its timer count and key update. In classic timing a
// running rom runs as fast as it can; the menu and a critical message wait for the user
// instead, at most one idleTick at a time. In real time each pass of emulation is one frame,
// 60 a second by the wall clock, and the loop sleeps between them.

#include <chrono>

// How long a pass with nothing to do waits for an event at most: about one refresh of the
// screen, so that what changes without an event (a frame handed over by the critical
// message's thread) is still shown in time.
inline constexpr std::chrono::milliseconds idleTick{16};

// True in emulation mode, false in the menu. The menu sets it when a rom starts or resumes;
// only the loop clears it.
extern bool emulating;

// One pass of the loop.
void runMainLoopPass();

// Turns passes until stopRequested is set: "Quit", the window destroyed, the end of a critical
// message.
void runMainLoop();

// The clock that real-time frames are paced by; the system's until a test gives its own.
void setFrameClock(FrameClock& clock);
