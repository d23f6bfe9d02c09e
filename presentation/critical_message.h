#pragma once

#include "presentation/run_flags.h"

#include <cstdint>

// The thread that keeps a critical message on screen until an action goes down.

// Keeps the critical message that the overlay holds on screen: clears `keys` (a keypad of 16)
// on the calling thread, then starts the thread a few nice levels below the calling thread; it
// ends with `flags` set. `flags` outlive the thread. Nothing when no device exists (the overlay
// showed a box instead) or a critical message is already up.
void startCriticalMessage(RunFlags& flags, std::uint8_t* keys);

// Whether a critical-message thread was started and not yet joined.
bool criticalMessageRunning();

// The body of the critical-message thread: clears nothing itself (the keys are cleared before
// it starts), redraws the message until an action goes down or `flags` ask the program to end,
// then stores exitRequested before stopRequested.
void criticalMessageThread(RunFlags& flags);

// Asks a running critical-message thread to end and waits for it; nothing when none runs.
// The shutdown calls it before it releases the renderer and the input library.
void joinCriticalMessageThread();
