#pragma once

#include "presentation/run_flags.h"

#include <cstdint>

struct OverlayState;
struct ScreenState;

// The thread that keeps a critical message on screen until an action goes down.

// Keeps the critical message that the overlay of `screen` holds on screen: clears `keys` (a
// keypad of 16) on the calling thread, then starts the thread a few nice levels below the calling
// thread; it ends with `flags` set. `screen` and `flags` outlive the thread. Nothing when no
// device exists (the overlay showed a box instead) or a critical message is already up.
void startCriticalMessage(ScreenState& screen, RunFlags& flags, std::uint8_t* keys);

// Whether a critical-message thread was started and not yet joined.
bool criticalMessageRunning();

// The body of the critical-message thread: clears nothing itself (the keys are cleared before
// it starts), redraws the message until an action goes down or `flags` ask the program to end,
// then stores exitRequested before stopRequested; or, when the message alone ends
// (MessageEnd::message) and a key ended it, only notes that it was dismissed.
void criticalMessageThread(const ScreenState& screen, RunFlags& flags);

// Asks a running critical-message thread to end, waits for it and gives `overlay` (the one it
// held) back; nothing when none runs. The shutdown calls it before it releases the renderer and
// the input library.
void joinCriticalMessageThread(OverlayState& overlay);

// What the key that answers a critical message ends: the program (the default), or the message
// alone, after which the program goes on.
enum class MessageEnd { program, message };
void setCriticalMessageEnd(MessageEnd end);
MessageEnd criticalMessageEnd();

// A key ended the last critical message started, which ended alone: its thread has finished
// and waits for joinCriticalMessageThread, which clears this.
bool criticalMessageDismissed();
