/*
 * Shows an error through messageBox, with fixed caption and no owner.
 */
#include "platform/message_box/message_box.h"

void showErrorBox(const char* text) {
    messageBox(false, text, "Tavik", BoxIcon::Error);
}
