#pragma once

#include <chrono>
#include <functional>
#include <gtk/gtk.h>
#include <vector>

// Plays the user's part in GTK dialogs that run their own loops: each answer waits, inside
// whatever GTK loop runs, for the window it is meant for, then acts on it once.

// The visible top-level window for which `matches` holds, the last one GTK lists; or null.
GtkWidget* shownWindow(const std::function<bool(GtkWidget*)>& matches);

// The visible top-level window titled `title`, or of `type`; or null.
GtkWidget* shownWindowTitled(const char* title);
GtkWidget* shownWindowOfType(GType type);

// The button labelled `label` under `root`, or null.
GtkWidget* buttonLabelled(GtkWidget* root, const char* label);

// Once `find` gives a window, `act` runs on it, once. A window that has not appeared after
// `limit` fails the test, and every dialog still shown is then closed, so that the test ends
// instead of waiting for ever.
void whenShown(std::function<GtkWidget*()> find, std::function<void(GtkWidget*)> act,
               std::chrono::milliseconds limit = std::chrono::milliseconds(10000));

// Every widget under `root` (itself included) for which `matches` holds, in the order of the
// widget tree.
std::vector<GtkWidget*> descendants(GtkWidget* root,
                                    const std::function<bool(GtkWidget*)>& matches);
