/*
 * Keeps the text of a halting message, without criticalExitLine where the text ends in it, and
 * drops messages of other kinds.
 */
#include "play/embedded_host.h"

#include <cstring>

void EmbeddedHost::showMessage(const char* text, MessageKind kind) {
    if (!haltsMachine(kind)) {
        return; // feedback and the menu belong to the desktop's overlay
    }
    haltText = text;
    const std::size_t lineLength = std::strlen(criticalExitLine);
    if (haltText.size() >= lineLength &&
        haltText.compare(haltText.size() - lineLength, lineLength, criticalExitLine) == 0) {
        haltText.resize(haltText.size() - lineLength);
    }
}
