#include "platform/gtk/modal.h"

#include "platform/window/window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <cstring>
#include <gtk/gtk.h>
#include <vector>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace {

constexpr unsigned repaintIntervalMs = 16;

// The dialogs whose loops are running, the innermost last.
std::vector<GtkWidget*> runningDialogs;

gboolean repaintMainWindow(gpointer dialog) {
    if (!dispatchPendingMessages()) {
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
    }
    return G_SOURCE_CONTINUE;
}

void placeOverMainWindow(GtkWidget* dialog) {
#ifdef GDK_WINDOWING_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    GdkDisplay* display = gdk_display_get_default();
    if (mainWindow == nullptr || !GDK_IS_X11_DISPLAY(display) ||
        !SDL_GetWindowWMInfo(mainWindow, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    gtk_widget_realize(dialog);
    GdkWindow* owner = gdk_x11_window_foreign_new_for_display(display, info.info.x11.window);
    if (owner != nullptr) {
        gdk_window_set_transient_for(gtk_widget_get_window(dialog), owner);
        g_object_unref(owner);
    }
#else
    (void)dialog;
#endif
}

void placeOverOwner(GtkWidget* dialog) {
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    if (!runningDialogs.empty()) {
        gtk_window_set_transient_for(GTK_WINDOW(dialog), GTK_WINDOW(runningDialogs.back()));
        gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
        return;
    }
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ALWAYS);
    placeOverMainWindow(dialog);
}

// A window manager gives the focus back to the owner of a closed transient only when it is
// one of its own kind: the SDL window, owner by a foreign handle, is left without it, and the
// menu would ignore the keyboard until the user clicks. Without a window manager the focus
// falls to the root window. So the main window asks for it itself, once the dialog's window is
// surely gone from the server.
void focusMainWindow() {
    if (mainWindow == nullptr) {
        return;
    }
    gdk_display_sync(gdk_display_get_default());
    SDL_RaiseWindow(mainWindow);
    SDL_SetWindowInputFocus(mainWindow);
}

// A dialog takes the keyboard once it is on the screen. A window manager would give it the
// focus as it maps the window; without one the focus stays where it was (on the main window,
// even after a click inside the dialog), and neither the dialog nor a remap waiting in it would
// ever hear a key. gdk_window_focus asks a window manager for the focus when there is one, and
// otherwise sets it on the server itself, which it can only do once the window is mapped.
gboolean takeKeyboard(GtkWidget* dialog, GdkEvent*, gpointer) {
    GdkWindow* window = gtk_widget_get_window(dialog);
    guint32 time = GDK_CURRENT_TIME;
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_WINDOW(window)) {
        time = gdk_x11_get_server_time(window);
    }
#endif
    gdk_window_focus(window, time);
    return FALSE;
}

} // namespace

bool gtkReady() {
    static int ready = -1;
    if (ready < 0) {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
            gdk_set_allowed_backends("x11");
        }
        ready = gtk_init_check(nullptr, nullptr) ? 1 : 0;
    }
    return ready == 1;
}

int runModalDialog(GtkWidget* dialog) {
    placeOverOwner(dialog);
    // A dialog run again (a chooser that answered with a file that is gone) keeps the handler
    // it got the first time.
    if (g_signal_handler_find(dialog, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                              reinterpret_cast<gpointer>(takeKeyboard), nullptr) == 0) {
        g_signal_connect(dialog, "map-event", G_CALLBACK(takeKeyboard), nullptr);
    }
    runningDialogs.push_back(dialog);
    guint repaint = g_timeout_add(repaintIntervalMs, repaintMainWindow, dialog);
    int response = gtk_dialog_run(GTK_DIALOG(dialog));
    g_source_remove(repaint);
    runningDialogs.pop_back();
    return response;
}

void closeModalDialog(GtkWidget* dialog) {
    gtk_widget_destroy(dialog);
    while (gtk_events_pending()) {
        gtk_main_iteration_do(FALSE);
    }
    if (runningDialogs.empty()) {
        focusMainWindow();
    } else {
        gtk_window_present(GTK_WINDOW(runningDialogs.back()));
    }
    dispatchPendingMessages();
}
