#pragma once

#include <functional>
#include <gtk/gtk.h>
#include <string>
#include <vector>

// Works the key configuration dialog from inside the test program, as a user would: picks
// rows, presses keys on it and answers it, in GLib timeouts that run while configureKeys runs
// the dialog.

// The text of `action`'s row in column 1 (key), 2 (gamepad) or 3 (what it does).
std::string shownControl(GtkWidget* dialog, const std::string& action, int column);

// Every row as it is listed: a heading, then its actions indented, as "name: what it does".
std::vector<std::string> shownRows(GtkWidget* dialog);

// Activates `action`'s row as Enter does: the action then waits for its new control.
void activateRow(GtkWidget* dialog, const std::string& action);

// Double-clicks `action`'s row with the mouse, with the events a real double-click brings.
void doubleClickRow(GtkWidget* dialog, const std::string& action);

// A key pressed on the dialog, by its Linux evdev code (X11 adds 8).
void pressKeyInDialog(GtkWidget* dialog, guint16 evdev);

void clickButton(GtkWidget* dialog, const std::string& label);

// A step returns true when it is done; a step waiting for something returns false and is
// asked again on the next tick.
using Step = std::function<bool(GtkWidget* dialog)>;

// Runs the configuration with `steps`; the last step answers the dialog.
void configureWith(std::vector<Step> steps);

Step answer(GtkResponseType response);
