#pragma once

#include "platform/message_box/message_box.h"

#include <cstddef>
#include <cstdint>

// The open-file dialog and the colour chooser over GTK 3, beside the message boxes.
// Main thread only. Each dialog is modal over mainWindow, keeps the main window repainted while
// it is open, and leaves no key typed in it to the program once it closes.

// The desktop's open-file dialog, listing all files, accepting only existing ones. True when a
// file was picked; its full path is then in `path`, zero-terminated. A path that does not fit
// in `capacity` is not picked (a cut path would name another file): a box says so.
bool openFileDialog(char* path, std::size_t capacity);

// The colour chooser, starting at `rgb` (0x00BBGGRR) with the 16 custom colours `custom`
// (read and updated in place: a confirmed colour not yet on offer becomes the first of them).
// True when the user confirmed; the colour is then in `rgb`.
// Without a display for GTK, both dialogs say in a box that they cannot open, and answer false.
bool chooseColor(std::uint32_t* rgb, std::uint32_t custom[16]);
