/*
 * Shows the dialog in which the player gives actions new keys and gamepad controls. The edits go
 * to a ConfigScreen's own copy of the map, and only OK hands that copy to keepMap, which applies
 * and saves it. Activating a row starts a capture; a key then arrives through GTK in onKeyPress,
 * while a gamepad control is fetched from the intake by the pollPad timer. The handlers share the
 * ConfigScreen by pointer, so it has to outlive the dialog's signals and the timer.
 */
#include "input/joyvex.h"
#include "platform/gtk/modal.h"
#include "platform/joyvex/event_intake.h"
#include "platform/joyvex/library.h"
#include "platform/joyvex/map_store.h"
#include "platform/joyvex/scancodes.h"
#include "platform/message_box/message_box.h"
#include "platform/registry/registry.h"

#include <SDL_hints.h>
#include <SDL_keyboard.h>
#include <gtk/gtk.h>

namespace {

constexpr const char* caption = "Tavik";
constexpr const char* idleHint =
    "Double-click an action (or press Enter on it), then press its new key or gamepad control.";
// Gamepad events reach the library whenever the open dialog pumps SDL; this often is enough
// for a press to feel immediate.
constexpr unsigned padPollMs = 30;
enum Column { actionColumn, keyColumn, padColumn, columnCount };

// The dialog's working state. Row n of the list shows binding n of the map, so the index of an
// activated row serves directly as the value of capturing.
struct ConfigScreen {
    ControlMap map;
    GtkListStore* rows = nullptr;
    GtkLabel* hint = nullptr;
    int capturing = -1; // the binding waiting for its new control, or -1
};

// A key without an SDL name is shown by number: scancode 400, if nameless, reads "Key #400".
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

// Fills the list on the first call and overwrites the same rows on later ones, so the rows stay in
// place when a binding changes. Rows are never removed, which relies on the number of bindings
// staying the same.
void showRows(ConfigScreen& screen) {
    GtkTreeModel* model = GTK_TREE_MODEL(screen.rows);
    GtkTreeIter row;
    bool valid = gtk_tree_model_get_iter_first(model, &row);
    for (const Binding& binding : screen.map.bindings) {
        if (!valid) {
            gtk_list_store_append(screen.rows, &row);
        }
        // The list store copies the strings, so the temporary labels need to live only until the
        // call returns. The -1 ends the column list.
        gtk_list_store_set(screen.rows, &row, actionColumn, binding.name.c_str(), keyColumn,
                           keyLabel(binding.key).c_str(), padColumn, padLabel(binding.pad).c_str(),
                           -1);
        valid = gtk_tree_model_iter_next(model, &row);
    }
}

// Also called when nothing waits, as after restoring the defaults; it then just resets the capture
// and the hint.
void endCapture(ConfigScreen& screen) {
    screen.capturing = -1;
    setPadCapture(false);
    gtk_label_set_text(screen.hint, idleHint);
}

void startCapture(ConfigScreen& screen, int index) {
    screen.capturing = index;
    // Starting the capture also discards a control caught earlier, so the new action cannot
    // receive an old press.
    setPadCapture(true);
    std::string text = "Press the new key or gamepad control for \u201C" +
                       screen.map.bindings[index].name + "\u201D (a click cancels).";
    gtk_label_set_text(screen.hint, text.c_str());
}

void onRowActivated(GtkTreeView*, GtkTreePath* path, GtkTreeViewColumn*, gpointer data) {
    startCapture(*static_cast<ConfigScreen*>(data), gtk_tree_path_get_indices(path)[0]);
}

gboolean onClick(GtkWidget*, GdkEventButton*, gpointer data) {
    auto& screen = *static_cast<ConfigScreen*>(data);
    if (screen.capturing >= 0) {
        endCapture(screen);
    }
    // FALSE passes the click on, so the list still selects and activates rows.
    return FALSE;
}

// While an action waits, every key is its candidate, Escape and Enter included; otherwise the
// keys work the dialog as usual.
gboolean onKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto& screen = *static_cast<ConfigScreen*>(data);
    if (screen.capturing < 0) {
        return FALSE;
    }
    // X11 numbers the keys from 8 upwards in evdev order.
    constexpr guint16 x11KeycodeOffset = 8;
    // X11 keycode 38 gives evdev code 30, the A key. A keycode below 8 would go negative in the
    // subtraction and wrap to a huge unsigned number, so it counts as unknown.
    SDL_Scancode key = event->hardware_keycode >= x11KeycodeOffset
                           ? scancodeFromEvdev(event->hardware_keycode - x11KeycodeOffset)
                           : SDL_SCANCODE_UNKNOWN;
    // The capture goes on after an unusable key. TRUE keeps the key from the dialog, where Escape,
    // for example, would close it.
    if (key == SDL_SCANCODE_UNKNOWN) {
        gtk_label_set_text(screen.hint, "That key cannot be bound; press another.");
        return TRUE;
    }
    assignKey(&screen.map, static_cast<std::size_t>(screen.capturing), key);
    endCapture(screen);
    showRows(screen);
    return TRUE;
}

gboolean pollPad(gpointer data) {
    auto& screen = *static_cast<ConfigScreen*>(data);
    PadControl pad;
    // The check of capturing comes first, so a control is taken only while there is a binding to
    // receive it, and the index below is never -1.
    if (screen.capturing >= 0 && takeCapturedPad(&pad)) {
        assignPad(&screen.map, static_cast<std::size_t>(screen.capturing), pad);
        endCapture(screen);
        showRows(screen);
    }
    // The timer runs on until JV_ConfigDevices removes it.
    return G_SOURCE_CONTINUE;
}

void onRestoreDefaults(GtkButton*, gpointer data) {
    auto& screen = *static_cast<ConfigScreen*>(data);
    // Changes just the dialog's copy; the defaults take effect with OK, and Cancel still drops
    // them.
    screen.map = librarySetup.defaults;
    endCapture(screen);
    showRows(screen);
}

GtkWidget* buildList(ConfigScreen& screen) {
    screen.rows = gtk_list_store_new(columnCount, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING);
    showRows(screen);
    GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(screen.rows));
    // The view holds its own reference to the store, so this gives up the creating one. From here
    // on screen.rows is valid only as long as the view keeps the store.
    g_object_unref(screen.rows);
    const char* titles[columnCount] = {"Action", "Key", "Gamepad"};
    for (int column = 0; column < columnCount; ++column) {
        gtk_tree_view_append_column(
            GTK_TREE_VIEW(view),
            gtk_tree_view_column_new_with_attributes(titles[column], gtk_cell_renderer_text_new(),
                                                     "text", column, nullptr));
    }
    g_signal_connect(view, "row-activated", G_CALLBACK(onRowActivated), &screen);
    g_signal_connect(view, "button-press-event", G_CALLBACK(onClick), &screen);
    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_min_content_height(GTK_SCROLLED_WINDOW(scroller), 420);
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
    // This handler runs before the dialog's own key handling, which lets a waiting capture claim
    // Escape and Enter.
    g_signal_connect(dialog, "key-press-event", G_CALLBACK(onKeyPress), &screen);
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
        // Copied because the pointer belongs to SDL and the text behind it may be replaced when
        // the hint is set.
        before = hadValue ? value : "";
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    }
    ~BackgroundPadInput() {
        // A hint that had no value is reset, not set to "", since an empty value is not the same
        // as none.
        if (hadValue) {
            SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, before.c_str());
        } else {
            SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
        }
    }
    // A copy would restore the hint a second time, perhaps while the other object still needs it.
    BackgroundPadInput(const BackgroundPadInput&) = delete;
    BackgroundPadInput& operator=(const BackgroundPadInput&) = delete;

  private:
    bool hadValue;
    std::string before;
};

// The map takes effect before it is saved, so a failed write costs the player the stored copy but
// not the bindings of the running session.
void keepMap(const ControlMap& map) {
    librarySetup.current = map;
    applyControlMap(map);
    if (!saveControlMap(librarySetup.registryKey.c_str(), map)) {
        std::string text = "The key map could not be saved to " +
                           regKeyFilePath(librarySetup.registryKey.c_str()) +
                           ".\nIt holds until Tavik ends.";
        messageBox(true, text.c_str(), caption, BoxIcon::Error);
    }
}

} // namespace

// Returns -1 when the library is not running or there is no desktop, and 0 once the dialog was
// shown, whether it was accepted or cancelled.
std::int32_t JV_ConfigDevices() {
    if (!librarySetup.running) {
        return -1;
    }
    if (!gtkReady()) {
        messageBox(true, "The key configuration cannot open: there is no desktop to show it on.",
                   caption, BoxIcon::Error);
        return -1;
    }
    ConfigScreen screen;
    screen.map = librarySetup.current;
    GtkWidget* dialog = buildDialog(screen);
    int response;
    {
        // Lives in its own block so that the hint is restored as soon as the dialog has its
        // answer, before any saving or error message.
        BackgroundPadInput padWhileUnfocused;
        guint padPoll = g_timeout_add(padPollMs, pollPad, &screen);
        response = runModalDialog(dialog);
        // The timer and the capture are stopped for every response, as the dialog may be closed
        // while an action still waits.
        g_source_remove(padPoll);
        setPadCapture(false);
    }
    if (response == GTK_RESPONSE_OK) {
        keepMap(screen.map);
    }
    closeModalDialog(dialog);
    // Keys pressed to pick new bindings must not act in the menu or reach a rom.
    dropEdges();
    return 0;
}
