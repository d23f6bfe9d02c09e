#include "platform/message_box/message_box_none.h"

#include <utility>

namespace {

// A function's own static, so that a handler set while other files are initialised stays set.
MessageBoxHandler& handler() {
    static MessageBoxHandler installed;
    return installed;
}

} // namespace

void setMessageBoxHandler(MessageBoxHandler newHandler) {
    handler() = std::move(newHandler);
}

void messageBox(bool ownedByMainWindow, const char* text, const char* caption, BoxIcon icon) {
    if (handler()) {
        handler()(ownedByMainWindow, text, caption, icon);
    }
}
