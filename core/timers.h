#pragma once

#include <cstdint>

// Executed instructions since the last timer tick. Starts at 0 with the program and is never
// reset, not by a machine reset nor by a change of the register delay.
extern std::uint32_t stepCounter;

// Counts one executed instruction toward the next timer tick; call it after every instruction.
// A tick falls once every `registerDelay` instructions (on every instruction with a delay of 0)
// and counts both timers down toward 0. Returns true when the tick took the sound timer from 1
// to 0: the caller then sounds the end-of-sound beep (150 Hz, 40 ms).
bool runTimerDivider();
