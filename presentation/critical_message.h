#pragma once

// The thread that keeps a critical message on screen until an action goes down.

// Clears the keypad on the calling thread, then starts the thread a few nice levels
// below the calling thread.
void startCriticalMessage();

// Whether a critical-message thread was started and not yet joined.
bool criticalMessageRunning();

// The body of the critical-message thread: clears nothing itself (the keys are cleared before
// it starts), redraws the message until an action goes down or the program is asked to end,
// then stores exitRequested before stopRequested.
void criticalMessageThread();

// Asks a running critical-message thread to end and waits for it; nothing when none runs.
// The shutdown calls it before it releases the renderer and the input library.
void joinCriticalMessageThread();
