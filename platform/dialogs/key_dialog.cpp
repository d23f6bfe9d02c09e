#include "platform/dialogs/after_dialog.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gtk/modal.h"
#include "platform/input_library/event_intake.h"
#include "platform/input_library/library.h"
#include "platform/input_library/pad_control.h"
#include "platform/input_library/scancodes.h"
#include "platform/message_box/message_box.h"
#include "platform/registry/registry.h"

#include <SDL_hints.h>
#include <SDL_keyboard.h>
#include <algorithm>
#include <gtk/gtk.h>
#include <string>
#include <vector>

namespace {

constexpr const char* caption = "Tavik";
constexpr const char* idleHint =
    "Double-click an action (or press Enter on it), then press its new key or gamepad control.";
constexpr const char* escapeNeedsKey =
    "\u201CEscape\u201D needs a key: without one nothing leaves a running rom. Give it one, or "
    "restore the defaults.";
// Gamepad events reach the library whenever the open dialog pumps SDL; this often is enough
// for a press to feel immediate.
constexpr unsigned padPollMs = 30;
// The rows: headings (binding -1) with the actions under them.
enum Column {
    actionColumn,
    keyColumn,
    padColumn,
    purposeColumn,
    bindingColumn,
    weightColumn,
    columnCount
};

struct ConfigScreen {
    ControlMap map;
    GtkTreeStore* rows = nullptr;
    GtkLabel* hint = nullptr;
    int capturing = -1; // the binding waiting for its new control, or -1
};

std::string keyLabel(SDL_Scancode key) {
    if (key == SDL_SCANCODE_UNKNOWN) {
        return "(none)";
    }
    std::string name = SDL_GetScancodeName(key);
    return name.empty() ? "Key #" + std::to_string(static_cast<int>(key)) : name;
}

std::string padLabel(PadControl pad) {
    return pad.kind == PadControl::Kind::None ? "(none)" : describePadControl(pad);
}

void showBinding(ConfigScreen& screen, GtkTreeIter* row, int index) {
    const Binding& binding = screen.map.bindings[static_cast<std::size_t>(index)];
    gtk_tree_store_set(screen.rows, row, keyColumn, keyLabel(binding.key).c_str(), padColumn,
                       padLabel(binding.pad).c_str(), -1);
}

void showRows(ConfigScreen& screen) {
    GtkTreeModel* model = GTK_TREE_MODEL(screen.rows);
    GtkTreeIter heading;
    for (bool h = gtk_tree_model_get_iter_first(model, &heading); h;
         h = gtk_tree_model_iter_next(model, &heading)) {
        GtkTreeIter row;
        for (bool r = gtk_tree_model_iter_children(model, &row, &heading); r;
             r = gtk_tree_model_iter_next(model, &row)) {
            int index = -1;
            gtk_tree_model_get(model, &row, bindingColumn, &index, -1);
            showBinding(screen, &row, index);
        }
    }
}

// The headings in the order the action map first names them; the library's own actions join
// theirs wherever it comes.
std::vector<std::string> headingsInOrder(const ControlMap& map) {
    std::vector<std::string> headings;
    auto add = [&](const Binding& binding) {
        if (std::find(headings.begin(), headings.end(), binding.heading) == headings.end()) {
            headings.push_back(binding.heading);
        }
    };
    for (const Binding& binding : map.bindings) {
        if (binding.slot >= firstApplicationSlot) {
            add(binding);
        }
    }
    for (const Binding& binding : map.bindings) {
        add(binding);
    }
    return headings;
}

void fillRows(ConfigScreen& screen) {
    for (const std::string& title : headingsInOrder(screen.map)) {
        GtkTreeIter heading;
        gtk_tree_store_append(screen.rows, &heading, nullptr);
        gtk_tree_store_set(screen.rows, &heading, actionColumn, title.c_str(), bindingColumn, -1,
                           weightColumn, PANGO_WEIGHT_BOLD, -1);
        for (std::size_t i = 0; i < screen.map.bindings.size(); ++i) {
            const Binding& binding = screen.map.bindings[i];
            if (binding.heading != title) {
                continue;
            }
            GtkTreeIter row;
            gtk_tree_store_append(screen.rows, &row, &heading);
            gtk_tree_store_set(screen.rows, &row, actionColumn, binding.name.c_str(), purposeColumn,
                               binding.purpose.c_str(), bindingColumn, static_cast<int>(i),
                               weightColumn, PANGO_WEIGHT_NORMAL, -1);
            showBinding(screen, &row, static_cast<int>(i));
        }
    }
}

bool escapeHasKey(const ControlMap& map) {
    return std::any_of(map.bindings.begin(), map.bindings.end(), [](const Binding& binding) {
        return binding.slot == escapeSlot && binding.key != SDL_SCANCODE_UNKNOWN;
    });
}

void endCapture(ConfigScreen& screen) {
    screen.capturing = -1;
    setPadCapture(false);
    gtk_label_set_text(screen.hint, escapeHasKey(screen.map) ? idleHint : escapeNeedsKey);
}

void startCapture(ConfigScreen& screen, int index) {
    screen.capturing = index;
    setPadCapture(true);
    std::string text = "Press the new key or gamepad control for \u201C" +
                       screen.map.bindings[index].name + "\u201D (Escape or a click cancels).";
    gtk_label_set_text(screen.hint, text.c_str());
}

void onRowActivated(GtkTreeView* view, GtkTreePath* path, GtkTreeViewColumn*, gpointer data) {
    GtkTreeModel* model = gtk_tree_view_get_model(view);
    GtkTreeIter row;
    int index = -1;
    if (gtk_tree_model_get_iter(model, &row, path)) {
        gtk_tree_model_get(model, &row, bindingColumn, &index, -1);
    }
    if (index >= 0) {
        startCapture(*static_cast<ConfigScreen*>(data), index);
    }
}

// A single click elsewhere cancels a waiting action. The press that GDK adds to a double-click
// is no such click: it comes right after the double-click's second press, which has just
// started the action's wait.
gboolean onClick(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto& screen = *static_cast<ConfigScreen*>(data);
    if (event->type == GDK_BUTTON_PRESS && screen.capturing >= 0) {
        endCapture(screen);
    }
    return FALSE;
}

// While an action waits, every key but Escape is its candidate, Enter included; Escape
// cancels the wait, so that it can never be taken from the escape action by accident.
// Otherwise the keys work the dialog as usual.
gboolean onKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto& screen = *static_cast<ConfigScreen*>(data);
    if (screen.capturing < 0) {
        return FALSE;
    }
    // X11 numbers the keys from 8 upwards in evdev order.
    constexpr guint16 x11KeycodeOffset = 8;
    SDL_Scancode key = event->hardware_keycode >= x11KeycodeOffset
                           ? scancodeFromEvdev(event->hardware_keycode - x11KeycodeOffset)
                           : SDL_SCANCODE_UNKNOWN;
    if (key == SDL_SCANCODE_ESCAPE) {
        endCapture(screen);
        return TRUE;
    }
    if (key == SDL_SCANCODE_UNKNOWN) {
        gtk_label_set_text(screen.hint, "That key cannot be bound; press another.");
        return TRUE;
    }
    assignKey(&screen.map, static_cast<std::size_t>(screen.capturing), key);
    endCapture(screen);
    showRows(screen);
    return TRUE;
}

// OK is refused while the escape action has no key: the map would leave no way out of a rom.
void onResponse(GtkDialog* dialog, int response, gpointer data) {
    auto& screen = *static_cast<ConfigScreen*>(data);
    if (response == GTK_RESPONSE_OK && !escapeHasKey(screen.map)) {
        g_signal_stop_emission_by_name(dialog, "response");
        if (screen.capturing >= 0) {
            screen.capturing = -1;
            setPadCapture(false);
        }
        gtk_label_set_text(screen.hint, escapeNeedsKey);
    }
}

gboolean pollPad(gpointer data) {
    auto& screen = *static_cast<ConfigScreen*>(data);
    PadControl pad;
    if (screen.capturing >= 0 && takeCapturedPad(&pad)) {
        assignPad(&screen.map, static_cast<std::size_t>(screen.capturing), pad);
        endCapture(screen);
        showRows(screen);
    }
    return G_SOURCE_CONTINUE;
}

void onRestoreDefaults(GtkButton*, gpointer data) {
    auto& screen = *static_cast<ConfigScreen*>(data);
    screen.map = librarySetup.defaults;
    endCapture(screen);
    showRows(screen);
}

void addColumn(GtkWidget* view, const char* title, int column) {
    GtkCellRenderer* text = gtk_cell_renderer_text_new();
    GtkTreeViewColumn* shown = gtk_tree_view_column_new_with_attributes(
        title, text, "text", column, "weight", weightColumn, nullptr);
    gtk_tree_view_append_column(GTK_TREE_VIEW(view), shown);
}

// GTK measures the rows in sight before the list is first shown and those out of sight only
// later, once the dialog has its width: the escape action's long "What it does" lies out of
// sight. Each column is given the width of its widest cell over every row at once; the column
// that draws the expanders also holds their room, one for each level of the row. Returns the
// width of all the columns together.
int fitColumnsToEveryRow(GtkTreeView* view) {
    gint expanderSize = 0;
    gint separator = 0;
    gtk_widget_style_get(GTK_WIDGET(view), "expander-size", &expanderSize, "horizontal-separator",
                         &separator, nullptr);
    constexpr int expanderPadding = 4; // GTK's own room on each side of an expander, together
    struct Widest {
        GtkTreeViewColumn* column;
        int levelRoom;
        int width;
    };
    int total = 0;
    for (int index = 0; GtkTreeViewColumn* column = gtk_tree_view_get_column(view, index);
         ++index) {
        // The first column draws the expanders.
        Widest widest{column, index == 0 ? expanderSize + expanderPadding : 0, 0};
        gtk_tree_model_foreach(
            gtk_tree_view_get_model(view),
            [](GtkTreeModel* model, GtkTreePath* path, GtkTreeIter* row, gpointer data) {
                auto& widest = *static_cast<Widest*>(data);
                gtk_tree_view_column_cell_set_cell_data(widest.column, model, row, FALSE, FALSE);
                int width = 0;
                gtk_tree_view_column_cell_get_size(widest.column, nullptr, nullptr, nullptr, &width,
                                                   nullptr);
                width += gtk_tree_path_get_depth(path) * widest.levelRoom;
                widest.width = std::max(widest.width, width);
                return FALSE;
            },
            &widest);
        gtk_tree_view_column_set_min_width(column, widest.width + separator);
        total += widest.width + separator;
    }
    return total;
}

GtkWidget* buildList(ConfigScreen& screen) {
    screen.rows = gtk_tree_store_new(columnCount, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING,
                                     G_TYPE_STRING, G_TYPE_INT, G_TYPE_INT);
    fillRows(screen);
    GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(screen.rows));
    g_object_unref(screen.rows);
    addColumn(view, "Action", actionColumn);
    addColumn(view, "Key", keyColumn);
    addColumn(view, "Gamepad", padColumn);
    addColumn(view, "What it does", purposeColumn);
    gtk_tree_view_expand_all(GTK_TREE_VIEW(view));
    g_signal_connect(view, "row-activated", G_CALLBACK(onRowActivated), &screen);
    g_signal_connect(view, "button-press-event", G_CALLBACK(onClick), &screen);
    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_min_content_height(GTK_SCROLLED_WINDOW(scroller), 420);
    // The dialog opens as wide as the whole list, so that no column is cut off at its right
    // edge.
    gtk_scrolled_window_set_min_content_width(GTK_SCROLLED_WINDOW(scroller),
                                              fitColumnsToEveryRow(GTK_TREE_VIEW(view)));
    gtk_container_add(GTK_CONTAINER(scroller), view);
    return scroller;
}

GtkWidget* buildDialog(ConfigScreen& screen) {
    GtkWidget* dialog =
        gtk_dialog_new_with_buttons("Configure keys", nullptr, GTK_DIALOG_MODAL, "_Cancel",
                                    GTK_RESPONSE_CANCEL, "_OK", GTK_RESPONSE_OK, nullptr);
    GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    gtk_container_set_border_width(GTK_CONTAINER(content), 8);
    gtk_box_set_spacing(GTK_BOX(content), 8);
    screen.hint = GTK_LABEL(gtk_label_new(idleHint));
    gtk_label_set_line_wrap(screen.hint, TRUE);
    gtk_box_pack_start(GTK_BOX(content), GTK_WIDGET(screen.hint), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(content), buildList(screen), TRUE, TRUE, 0);
    GtkWidget* restore = gtk_button_new_with_mnemonic("_Restore defaults");
    g_signal_connect(restore, "clicked", G_CALLBACK(onRestoreDefaults), &screen);
    gtk_widget_set_halign(restore, GTK_ALIGN_START);
    gtk_box_pack_start(GTK_BOX(content), restore, FALSE, FALSE, 0);
    g_signal_connect(dialog, "key-press-event", G_CALLBACK(onKeyPress), &screen);
    g_signal_connect(dialog, "response", G_CALLBACK(onResponse), &screen);
    if (!escapeHasKey(screen.map)) {
        gtk_label_set_text(screen.hint, escapeNeedsKey);
    }
    gtk_widget_show_all(content);
    return dialog;
}

// SDL drops gamepad input while none of its windows has the focus, and the dialog has it:
// let the pad through for as long as the dialog waits for a control.
class BackgroundPadInput {
  public:
    BackgroundPadInput() {
        const char* value = SDL_GetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
        hadValue = value != nullptr;
        before = hadValue ? value : "";
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    }
    ~BackgroundPadInput() {
        if (hadValue) {
            SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, before.c_str());
        } else {
            SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
        }
    }
    BackgroundPadInput(const BackgroundPadInput&) = delete;
    BackgroundPadInput& operator=(const BackgroundPadInput&) = delete;

  private:
    bool hadValue;
    std::string before;
};

void keepMap(const ControlMap& map) {
    if (!keepControlMap(map)) {
        std::string text = "The key map could not be saved to " +
                           regKeyFilePath(controlMapKey().c_str()) +
                           ".\nIt holds until Tavik ends.";
        messageBox(true, text.c_str(), caption, BoxIcon::Error);
    }
}

} // namespace

void configureKeys() {
    if (!librarySetup.running) {
        return;
    }
    if (!gtkReady()) {
        messageBox(true, "The key configuration cannot open: there is no desktop to show it on.",
                   caption, BoxIcon::Error);
        return;
    }
    ConfigScreen screen;
    screen.map = librarySetup.current;
    GtkWidget* dialog = buildDialog(screen);
    int response;
    {
        BackgroundPadInput padWhileUnfocused;
        guint padPoll = g_timeout_add(padPollMs, pollPad, &screen);
        response = runModalDialog(dialog);
        g_source_remove(padPoll);
        setPadCapture(false);
    }
    if (response == GTK_RESPONSE_OK) {
        keepMap(screen.map);
    }
    finishDialog(dialog);
    // Keys pressed to pick new bindings must not act in the menu or reach a rom.
    dropEdges();
}
