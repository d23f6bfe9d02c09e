#pragma once

#include "core/host.h"

#include <cstdint>

// The text overlay: every text on the screen goes through showMessage. A critical message
// (flag 0x80) is only held here: the caller keeps it up with a CriticalMessage
// (critical_message.h) until an action goes down, which ends the program; the machine that
// raised it has halted itself.

inline constexpr std::uint8_t messageCritical = 0x80;
inline constexpr std::uint8_t messageOwnColor = 0x40;

struct ScreenState;

// Puts a text on `screen` with the overlay's flags: those of a MessageKind, and
// messageOwnColor to draw it in `color` instead of red. Font 1 is the large one.
void showMessage(ScreenState& screen, const char* text, std::uint8_t flags, int fontIndex,
                 std::uint32_t color);

// The same for a message of the given kind, in the default colour.
void showMessage(ScreenState& screen, const char* text, MessageKind kind, int fontIndex);

// The menu `text`, one entry a line in the large font, with entry `selection` highlighted.
void showMenu(ScreenState& screen, const char* text, std::int32_t selection);

// The line-colour callback of every record, handed the overlay's state: line `menuSelection` + 1 of
// the last menu shown is green.
void menuLineColor(const void* overlay, std::uint32_t* color, std::int32_t line);
