/*
 * Copies an overlay so that its draw record reads the copy's own buffer.
 */
#include "presentation/overlay_state.h"

#include <cstring>

OverlayState& OverlayState::operator=(const OverlayState& other) {
    std::memcpy(messageText, other.messageText, sizeof messageText);
    textRecord = other.textRecord;
    // A record not yet filled has null text and no overlay to point at.
    if (other.textRecord.text != nullptr) {
        textRecord.text = messageText;
        textRecord.lineColorContext = this;
    }
    menuSelection = other.menuSelection;
    held = other.held;
    return *this;
}
