/*
 * Works a modal dialog from inside its own main loop, so that a test can be written as a list of
 * steps. configureWith starts a timer and then opens the dialog with configureKeys; on each tick
 * runStep looks for the dialog and tries the current step, moving on when it returns true. The
 * other helpers are for use within those steps: they read rows from the model behind the action
 * list or hand GTK made-up events. A missing row or button is recorded as a test failure and does
 * not stop the script.
 */
#include "tests/platform/input_library/dialog_driver.h"

#include "platform/dialogs/dialogs.h"
#include "platform/input_library/joyvex.h"

#include <gtest/gtest.h>

namespace {

constexpr guint stepIntervalMs = 40;

// The visible dialog, or null while none is shown. If several are visible, the last in GTK's list
// is taken.
GtkWidget* findDialog() {
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* item = windows; item != nullptr; item = item->next) {
        GtkWidget* window = GTK_WIDGET(item->data);
        if (GTK_IS_DIALOG(window) && gtk_widget_get_visible(window)) {
            found = window;
        }
    }
    g_list_free(windows);
    return found;
}

// Gathers the widget itself and its descendants that are of the given type, parents before
// children. Type has to be the C struct that belongs to the GType, since the cast does not check
// it.
template <typename Type>
void collect(GtkWidget* widget, GType type, std::vector<Type*>* found) {
    if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) {
        found->push_back(reinterpret_cast<Type*>(widget));
    }
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* child = children; child != nullptr; child = child->next) {
            collect(GTK_WIDGET(child->data), type, found);
        }
        g_list_free(children);
    }
}

// Null unless the dialog holds exactly one tree view. runStep runs no step before there is one,
// which is why the helpers below use the result unchecked.
GtkTreeView* actionList(GtkWidget* dialog) {
    std::vector<GtkTreeView*> views;
    collect(dialog, GTK_TYPE_TREE_VIEW, &views);
    return views.size() == 1 ? views[0] : nullptr;
}

// The path of the row that shows `action` (an action or a heading), or null; free it.
GtkTreePath* pathOf(GtkWidget* dialog, const std::string& action) {
    GtkTreeModel* model = gtk_tree_view_get_model(actionList(dialog));
    GtkTreePath* found = nullptr;
    // The callback takes a single pointer, so the text to look for and the place for the answer
    // travel together.
    std::pair<const std::string*, GtkTreePath**> search(&action, &found);
    gtk_tree_model_foreach(
        model,
        [](GtkTreeModel* model, GtkTreePath* path, GtkTreeIter* row, gpointer data) -> gboolean {
            auto* search = static_cast<std::pair<const std::string*, GtkTreePath**>*>(data);
            gchar* name = nullptr;
            gtk_tree_model_get(model, row, 0, &name, -1);
            bool match = *search->first == name;
            g_free(name);
            if (match) {
                *search->second = gtk_tree_path_copy(path);
            }
            // TRUE ends the walk, so the first matching row wins. The path passed in belongs to
            // the walk, hence the copy.
            return match;
        },
        &search);
    return found;
}

// One run of a script. The ticks count over the whole run, not per step, so all the steps share
// one time limit.
struct Script {
    std::vector<Step> steps;
    std::size_t next = 0;
    int ticks = 0;
};

gboolean runStep(gpointer data) {
    auto& script = *static_cast<Script*>(data);
    GtkWidget* dialog = findDialog();
    // A dialog that never does what the script waits for is closed after about ten seconds.
    if (++script.ticks > 250 && dialog != nullptr) {
        ADD_FAILURE() << "step " << script.next << " never completed";
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        return G_SOURCE_REMOVE;
    }
    if (dialog == nullptr || actionList(dialog) == nullptr) {
        return G_SOURCE_CONTINUE;
    }
    // At most one step runs per tick, which lets GTK handle what a step set off before the next
    // one looks at it. A step that returns false is called again 40 ms later.
    if (script.next < script.steps.size() && script.steps[script.next](dialog)) {
        ++script.next;
    }
    return script.next < script.steps.size() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

} // namespace

std::string shownControl(GtkWidget* dialog, const std::string& action, int column) {
    GtkTreeModel* model = gtk_tree_view_get_model(actionList(dialog));
    GtkTreePath* path = pathOf(dialog, action);
    GtkTreeIter row;
    bool found = path != nullptr && gtk_tree_model_get_iter(model, &row, path);
    gtk_tree_path_free(path);
    if (!found) {
        ADD_FAILURE() << "no row " << action;
        return "";
    }
    gchar* text = nullptr;
    gtk_tree_model_get(model, &row, column, &text, -1);
    // A cell without text reads as an empty string, not as a failure.
    std::string shown = text != nullptr ? text : "";
    g_free(text);
    return shown;
}

std::vector<std::string> shownRows(GtkWidget* dialog) {
    GtkTreeModel* model = gtk_tree_view_get_model(actionList(dialog));
    std::vector<std::string> rows;
    gtk_tree_model_foreach(
        model,
        [](GtkTreeModel* model, GtkTreePath* path, GtkTreeIter* row, gpointer data) -> gboolean {
            gchar* name = nullptr;
            gchar* purpose = nullptr;
            gtk_tree_model_get(model, row, 0, &name, 3, &purpose, -1);
            // A heading has depth 1 and gets no indent; an action below it has depth 2 and gets
            // two spaces.
            std::string indent(static_cast<std::size_t>(gtk_tree_path_get_depth(path) - 1) * 2,
                               ' ');
            std::string line = indent + name;
            if (purpose != nullptr) {
                line += ": " + std::string(purpose);
            }
            static_cast<std::vector<std::string>*>(data)->push_back(line);
            g_free(name);
            g_free(purpose);
            return FALSE;
        },
        &rows);
    return rows;
}

void activateRow(GtkWidget* dialog, const std::string& action) {
    GtkTreeView* view = actionList(dialog);
    GtkTreePath* path = pathOf(dialog, action);
    // A failed ASSERT leaves only this function; the step that called it goes on.
    ASSERT_NE(path, nullptr) << "no row " << action;
    gtk_tree_view_row_activated(view, path, gtk_tree_view_get_column(view, 0));
    gtk_tree_path_free(path);
}

namespace {

void sendButton(GtkTreeView* view, GdkEventType type, const GdkRectangle& cell, guint32 time) {
    GdkEvent* event = gdk_event_new(type);
    // Freeing the event also drops a reference to its window, so it is given one of its own. The
    // cell's coordinates are relative to this same window, the one the rows are drawn in.
    event->button.window = GDK_WINDOW(g_object_ref(gtk_tree_view_get_bin_window(view)));
    event->button.send_event = TRUE;
    event->button.time = time;
    event->button.x = cell.x + cell.width / 2.0;
    event->button.y = cell.y + cell.height / 2.0;
    event->button.button = GDK_BUTTON_PRIMARY;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    gdk_event_set_device(event, gdk_seat_get_pointer(seat));
    gtk_main_do_event(event);
    gdk_event_free(event);
}

} // namespace

void doubleClickRow(GtkWidget* dialog, const std::string& action) {
    GtkTreeView* view = actionList(dialog);
    GtkTreePath* path = pathOf(dialog, action);
    ASSERT_NE(path, nullptr) << "no row " << action;
    GdkRectangle cell;
    gtk_tree_view_get_cell_area(view, path, gtk_tree_view_get_column(view, 0), &cell);
    gtk_tree_path_free(path);
    // What X delivers for a double-click: press, release, press, GDK's double-press, release.
    const guint32 time = gtk_get_current_event_time() + 1000;
    sendButton(view, GDK_BUTTON_PRESS, cell, time);
    sendButton(view, GDK_BUTTON_RELEASE, cell, time + 20);
    sendButton(view, GDK_BUTTON_PRESS, cell, time + 80);
    // GDK makes double-presses while it reads events from X. These events skip that stage, so the
    // double-press is sent explicitly, with the time of the second press.
    sendButton(view, GDK_2BUTTON_PRESS, cell, time + 80);
    sendButton(view, GDK_BUTTON_RELEASE, cell, time + 100);
}

void pressKeyInDialog(GtkWidget* dialog, guint16 evdev) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(dialog)));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    // X keycodes are evdev codes plus 8, so K, evdev 37, becomes 45. The keyval stays void, which
    // leaves the keycode as the only thing that identifies the key.
    event->key.hardware_keycode = static_cast<guint16>(evdev + 8);
    event->key.keyval = GDK_KEY_VoidSymbol;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// The label must match in full, mnemonic underscore included; the first such button is clicked.
void clickButton(GtkWidget* dialog, const std::string& label) {
    std::vector<GtkButton*> buttons;
    collect(dialog, GTK_TYPE_BUTTON, &buttons);
    for (GtkButton* button : buttons) {
        const gchar* text = gtk_button_get_label(button);
        if (text != nullptr && label == text) {
            gtk_button_clicked(button);
            return;
        }
    }
    ADD_FAILURE() << "no button " << label;
}

// Returns after the dialog has closed. The timer holds a pointer to the script on this stack
// frame, so it must not outlive the call.
void configureWith(std::vector<Step> steps) {
    Script script{std::move(steps)};
    guint source = g_timeout_add(stepIntervalMs, runStep, &script);
    configureKeys();
    // After the last step the timer has already removed itself; it is still there to remove only
    // when the dialog closed early.
    if (script.next < script.steps.size()) {
        g_source_remove(source);
    }
    EXPECT_EQ(script.next, script.steps.size()) << "the dialog closed before the script ended";
}

Step answer(GtkResponseType response) {
    // The response is captured by value because the step runs long after this function has
    // returned.
    return [response](GtkWidget* dialog) {
        gtk_dialog_response(GTK_DIALOG(dialog), response);
        return true;
    };
}
