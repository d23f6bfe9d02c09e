#pragma once

#include "core/host.h"
#include "platform/font_library/glyphel.h"

#include <cstddef>
#include <cstdint>

// The text overlay: every text on the screen goes through showMessage. A critical message
// (flag 0x80) is only held here: the caller keeps it up with startCriticalMessage
// (critical_message.h) until an action goes down, which ends the program; the machine that
// raised it has halted itself.

inline constexpr std::uint8_t messageCritical = 0x80;
inline constexpr std::uint8_t messageOwnColor = 0x40;

// Puts a text on the screen with the overlay's flags: those of a MessageKind, and
// messageOwnColor to draw it in `color` instead of red. Font 1 is the large one.
void showMessage(const char* text, std::uint8_t flags, int fontIndex, std::uint32_t color);

// The same for a message of the given kind, in the default colour.
void showMessage(const char* text, MessageKind kind, int fontIndex);

// The menu `text`, one entry a line in the large font, with entry `selection` highlighted.
void showMenu(const char* text, std::int32_t selection);

// The text on screen, with a critical message's exit line; a longer text is cut to fit.
extern char messageText[messageTextCapacity];

// The record the font library draws from, rewritten by every showMessage.
extern TextDrawRecord textRecord;

// A critical message's thread holds the overlay while it draws it, from startCriticalMessage
// to joinCriticalMessageThread (critical_message.h): showMessage then changes nothing.
void holdOverlay(bool held);

// The line-colour callback of every record, handed the entry highlighted: line `selection` + 1
// of the last menu shown is green.
void menuLineColor(const void* selection, std::uint32_t* color, std::int32_t line);
