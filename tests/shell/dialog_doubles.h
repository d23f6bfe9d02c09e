#pragma once

#include "platform/dialogs/dialogs.h"

#include <SDL.h>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// The script that the none message box and open-file dialog answer from, and a stand-in for
// the Options dialog linked in place of the shell's own. Each records whether the mouse cursor
// was visible while it was "open".

struct RecordedBox {
    bool ownedByMainWindow;
    std::string text;
    std::string caption;
    BoxIcon icon;
    bool cursorVisible;
};

struct FileDialogCall {
    std::string pathOnEntry; // what the caller's buffer held when the dialog opened
    std::string startFolder;
    bool cursorVisible;
};

struct DialogScript {
    // Answers of the open-file dialog in order: a path is picked, nullopt is Cancel. With no
    // answer left the dialog is cancelled.
    std::deque<std::optional<std::string>> fileAnswers;
    std::vector<FileDialogCall> fileDialogCalls;
    std::vector<RecordedBox> boxes;
    // Keys the user presses right after dismissing a box.
    std::vector<SDL_Scancode> keysAfterBox;
    std::vector<bool> optionsDialogCursor; // one entry per opened Options dialog
    // The main window is closed while the Options dialog is open; the dialog's own loop then
    // delivers the window's messages, as the real one does, and the dialog ends.
    bool closeWindowUnderOptions = false;
};

extern DialogScript dialogScript;
