/*
 * Plays the user's part in dialogs: the initializers of two constants install handlers for message
 * boxes and the open-file dialog, and a replacement Options dialog returns without waiting for
 * input. All three work on the one dialogScript, which is filled with answers beforehand and read
 * for the recorded calls afterwards. Nothing here clears it, so records pile up until other code
 * removes them.
 */
#include "tests/shell/dialog_doubles.h"

#include "platform/dialogs/dialogs_none.h"
#include "platform/message_box/message_box_none.h"
#include "platform/window/window.h"
#include "shell/settings/options_dialog.h"
#include "tests/shell/shell_fixture.h"

#include <SDL.h>
#include <cstring>

DialogScript dialogScript;

namespace {

bool cursorVisible() {
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

// The none message box records each box, and the keys pressed after it are pressed.
const bool boxesScripted = [] {
    setMessageBoxHandler(
        [](bool ownedByMainWindow, const char* text, const char* caption, BoxIcon icon) {
            dialogScript.boxes.push_back({ownedByMainWindow, text, caption, icon, cursorVisible()});
            for (SDL_Scancode key : dialogScript.keysAfterBox) {
                pressKey(key);
            }
        });
    return true;
}();

// The none open-file dialog answers from the script.
const bool filesScripted = [] {
    setFileDialogHandler([](char* path, std::size_t capacity, const char* startFolder) {
        dialogScript.fileDialogCalls.push_back(
            {path, startFolder != nullptr ? startFolder : "", cursorVisible()});
        if (dialogScript.fileAnswers.empty()) {
            return false;
        }
        const std::optional<std::string> answer = dialogScript.fileAnswers.front();
        dialogScript.fileAnswers.pop_front();
        // The terminating zero needs a byte too: a capacity of 4 takes "abc" but turns "abcd" into
        // a cancel, with that answer already used up.
        if (!answer || answer->size() >= capacity) {
            return false;
        }
        std::memcpy(path, answer->c_str(), answer->size() + 1);
        return true;
    });
    return true;
}();

} // namespace

void showOptionsDialog(Program&) {
    dialogScript.optionsDialogCursor.push_back(cursorVisible());
    if (dialogScript.closeWindowUnderOptions) {
        closeWindow();
        // Pending messages are handled inside this call, before the caller gets control back.
        dispatchPendingMessages();
    }
}
