/*
 * Answers dialogs from a timer, since a dialog's own loop does not return to the test until it is
 * closed. A test registers an answer first and then opens the dialog; the timer looks for the
 * window at intervals and acts on it from inside that loop. The search functions pick windows
 * among the top levels and widgets within them.
 */
#include "tests/support/options_gtk_driver.h"

#include <gtest/gtest.h>

namespace {

constexpr guint pollIntervalMs = 20;

struct Answer {
    std::function<GtkWidget*()> find;
    std::function<void(GtkWidget*)> act;
    gint64 deadline;
};

// The search comes before the deadline check, so a window found on a late poll is still answered.
// GLib does not dispatch a source again from inside its own callback, so `act` may open a further
// dialog without being run twice.
gboolean tryAnswer(gpointer data) {
    auto* answer = static_cast<Answer*>(data);
    if (GtkWidget* window = answer->find()) {
        answer->act(window);
        return G_SOURCE_REMOVE;
    }
    if (g_get_monotonic_time() > answer->deadline) {
        ADD_FAILURE() << "the window to answer did not appear";
        while (GtkWidget* dialog = shownWindowOfType(GTK_TYPE_DIALOG)) {
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
            // A response alone need not hide a dialog, and one still shown would be found again by
            // this loop without end.
            gtk_widget_hide(dialog);
        }
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

void collect(GtkWidget* widget, const std::function<bool(GtkWidget*)>& matches,
             std::vector<GtkWidget*>& found) {
    if (matches(widget)) {
        found.push_back(widget);
    }
    if (GTK_IS_CONTAINER(widget)) {
        // gtk_container_forall also reaches the internal children, such as a dialog's buttons.
        struct Walk {
            const std::function<bool(GtkWidget*)>* matches;
            std::vector<GtkWidget*>* found;
        } walk{&matches, &found};
        // The callback is a plain C function pointer and cannot capture, so both references travel
        // through `walk`. It may live on the stack because the call returns only after the last
        // child.
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer data) {
                auto* each = static_cast<Walk*>(data);
                collect(child, *each->matches, *each->found);
            },
            &walk);
    }
}

} // namespace

GtkWidget* shownWindow(const std::function<bool(GtkWidget*)>& matches) {
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* each = windows; each != nullptr; each = each->next) {
        GtkWidget* window = GTK_WIDGET(each->data);
        if (gtk_widget_get_visible(window) && gtk_widget_get_mapped(window) && matches(window)) {
            found = window;
        }
    }
    // Frees the list alone; the windows belong to GTK.
    g_list_free(windows);
    return found;
}

GtkWidget* shownWindowTitled(const char* title) {
    return shownWindow([title](GtkWidget* window) {
        return g_strcmp0(gtk_window_get_title(GTK_WINDOW(window)), title) == 0;
    });
}

GtkWidget* shownWindowOfType(GType type) {
    return shownWindow(
        [type](GtkWidget* window) { return G_TYPE_CHECK_INSTANCE_TYPE(window, type) != FALSE; });
}

GtkWidget* buttonLabelled(GtkWidget* root, const char* label) {
    const std::vector<GtkWidget*> buttons = descendants(root, [label](GtkWidget* widget) {
        return GTK_IS_BUTTON(widget) &&
               g_strcmp0(gtk_button_get_label(GTK_BUTTON(widget)), label) == 0;
    });
    return buttons.empty() ? nullptr : buttons.front();
}

void whenShown(std::function<GtkWidget*()> find, std::function<void(GtkWidget*)> act,
               std::chrono::milliseconds limit) {
    // Limits are in milliseconds and the clock in microseconds: 10000 becomes 10000000. The source
    // owns the answer and deletes it when it is removed, whether it acted or timed out.
    auto* answer =
        new Answer{std::move(find), std::move(act), g_get_monotonic_time() + limit.count() * 1000};
    g_timeout_add_full(G_PRIORITY_DEFAULT, pollIntervalMs, tryAnswer, answer,
                       [](gpointer data) { delete static_cast<Answer*>(data); });
}

std::vector<GtkWidget*> descendants(GtkWidget* root,
                                    const std::function<bool(GtkWidget*)>& matches) {
    std::vector<GtkWidget*> found;
    collect(root, matches, found);
    return found;
}
