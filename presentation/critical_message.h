#pragma once

// The thread that keeps a critical message on screen; the shutdown side is in overlay.h.

// Clears the keypad on the calling thread, then starts the thread at idle priority.
void startCriticalMessage();

// Whether a critical-message thread was started and not yet joined.
bool criticalMessageRunning();
