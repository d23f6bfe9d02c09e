#pragma once

typedef struct _GtkWidget GtkWidget;

// Takes a closed dialog off the screen, then does what the program asked to be done after
// every dialog (setAfterDialog of dialogs.h).
void finishDialog(GtkWidget* dialog);
