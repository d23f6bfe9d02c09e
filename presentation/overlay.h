#pragma once

#include "core/host.h"
#include "presentation/glyphel.h"

#include <cstddef>
#include <cstdint>

// The text overlay: every text on the screen goes through showMessage (core/host.h). A critical
// message (flag 0x80) halts the machine and is kept up by a thread of its own until an action
// goes down, which ends the program.

inline constexpr std::size_t messageTextCapacity = 1004;
inline constexpr std::uint8_t messageCritical = 0x80;
inline constexpr std::uint8_t messageOwnColor = 0x40;
inline constexpr const char* criticalExitLine = "\nPress any key to exit the emulator.";

// The text on screen, with a critical message's exit line; a longer text is cut to fit.
extern char messageText[messageTextCapacity];

// The record the font library draws from, rewritten by every showMessage.
extern TextDrawRecord textRecord;

// The body of the critical-message thread: clears nothing itself (the keys are cleared before
// it starts), redraws the message until an action goes down or the program is asked to end,
// then stores exitRequested before stopRequested.
void criticalMessageThread();

// The line-colour callback of every record: line `menuSelection` + 1 of the menu is green.
void menuLineColor(std::uint32_t* color, std::int32_t line);

// Asks a running critical-message thread to end and waits for it; nothing when none runs.
// The shutdown calls it before it releases the renderer and the input library.
void joinCriticalMessageThread();
