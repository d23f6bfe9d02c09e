#pragma once

#include <cstddef>
#include <cstdint>

// Message boxes, the open-file dialog and the colour chooser, over SDL and GTK 3.
// Main thread only. Each dialog is modal over mainWindow, keeps the main window repainted while
// it is open, and leaves no key typed in it to the program once it closes.

enum class BoxIcon { Error, Information };

// A modal message box, owned by mainWindow or by no window. The text also goes to stderr, so
// that it is seen where no box can be shown.
void messageBox(bool ownedByMainWindow, const char* text, const char* caption, BoxIcon icon);

// The desktop's open-file dialog, listing all files, accepting only existing ones. True when a
// file was picked; its full path is then in `path` (zero-terminated, cut to `capacity`).
bool openFileDialog(char* path, std::size_t capacity);

// The colour chooser, starting at `rgb` (0x00BBGGRR) with the 16 custom colours `custom`
// (read and updated in place). True when the user confirmed; the colour is then in `rgb`.
bool chooseColor(std::uint32_t* rgb, std::uint32_t custom[16]);
