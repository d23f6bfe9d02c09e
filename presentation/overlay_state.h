#pragma once

#include "core/host.h"
#include "platform/font_library/glyphel.h"

#include <cstdint>

// What the text overlay (overlay.h) keeps between two texts: the text on screen, with a critical
// message's exit line (a longer text is cut to fit), and the record the font library draws it
// from, rewritten by every showMessage; the entry of the last menu shown that is highlighted; and
// whether a critical message's thread holds the overlay, from CriticalMessage::start to
// CriticalMessage::join (critical_message.h): showMessage then changes nothing. The record
// points at the overlay's own text, so a copy points its record at its own.
struct OverlayState {
    char messageText[messageTextCapacity] = {};
    TextDrawRecord textRecord = {};
    std::int32_t menuSelection = 0;
    bool held = false;

    OverlayState() = default;
    OverlayState(const OverlayState& other) { *this = other; }
    OverlayState& operator=(const OverlayState& other);
};
