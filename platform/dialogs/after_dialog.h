#pragma once

typedef struct _GtkWidget GtkWidget;

// Takes a closed dialog off the screen and drops the input that arrived while it was open, so
// that no key typed in it reaches the menu or a rom.
void closeDialogAndDropInput(GtkWidget* dialog);
