#pragma once

// Modal message boxes. Main thread only.

enum class BoxIcon { Error, Information };

// A modal message box with the error or information icon. The text goes to stderr first, so
// that it is seen where no box can be shown. Once GTK can start, the box is a GTK message
// dialog, in the look of the other dialogs, standing over the innermost open dialog or else
// over mainWindow (owned or not, so that it is never lost behind the full-screen picture);
// otherwise it is SDL's own box, owned by mainWindow or by no window.
void messageBox(bool ownedByMainWindow, const char* text, const char* caption, BoxIcon icon);

// A modal error box with no owner window, caption "Tavik"; returns when it is dismissed.
void showErrorBox(const char* text);
