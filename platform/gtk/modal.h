#pragma once

// Runs GTK dialogs modally over the SDL main window.

typedef struct _GtkWidget GtkWidget;

// Initialises GTK once, on the X11 backend when SDL runs on X11. False without a display: the
// caller then says that its dialog cannot open.
bool gtkReady();

// Makes `dialog` transient for the innermost dialog still running (a box over Options stands
// over Options), or else for the main window, keeps it above the full-screen picture, then
// runs it until it answers, and gives it the keyboard as it appears. Meanwhile the main window
// is repainted about every 16 ms. The same dialog may be run again. Returns the response id;
// GTK_RESPONSE_DELETE_EVENT when the main window was closed meanwhile.
int runModalDialog(GtkWidget* dialog);

// Destroys `dialog`, lets GTK take it off the screen and hands the keyboard focus back to
// whatever was under it: the dialog it stood over, or else the main window, so that keys reach
// the menu again without a click. The caller then drops the input that arrived while the
// dialog was open, so that no key typed in it reaches a rom.
void closeModalDialog(GtkWidget* dialog);
