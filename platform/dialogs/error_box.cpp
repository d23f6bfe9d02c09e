/*
 * Shows the given text in an error box captioned Tavik.
 */
#include "core/host.h"
#include "platform/dialogs/dialogs.h"

void showErrorBox(const char* text) {
    messageBox(false, text, "Tavik", BoxIcon::Error);
}
