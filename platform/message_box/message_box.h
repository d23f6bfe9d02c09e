#pragma once

// Modal message boxes over SDL. Main thread only.

enum class BoxIcon { Error, Information };

// A modal message box, owned by mainWindow or by no window. The text also goes to stderr, so
// that it is seen where no box can be shown.
void messageBox(bool ownedByMainWindow, const char* text, const char* caption, BoxIcon icon);

// A modal error box with no owner window, caption "Tavik"; returns when it is dismissed.
void showErrorBox(const char* text);
