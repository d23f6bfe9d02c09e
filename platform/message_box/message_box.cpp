#include "platform/message_box/message_box.h"

#include "platform/gtk/modal.h"
#include "platform/message_box/sdl_box.h"

#include <gtk/gtk.h>

namespace {

void showGtkBox(const char* text, const char* caption, BoxIcon icon) {
    GtkWidget* box = gtk_message_dialog_new(
        nullptr, GTK_DIALOG_MODAL, icon == BoxIcon::Error ? GTK_MESSAGE_ERROR : GTK_MESSAGE_INFO,
        GTK_BUTTONS_OK, "%s", text);
    gtk_window_set_title(GTK_WINDOW(box), caption);
    runModalDialog(box);
    closeModalDialog(box);
}

} // namespace

// The text goes to stderr first: with no display (or no window system at all) no box can be
// shown, and the user must still learn what went wrong.
void messageBox(bool ownedByMainWindow, const char* text, const char* caption, BoxIcon icon) {
    printBox(text, caption);
    if (gtkReady()) {
        showGtkBox(text, caption, icon);
    } else {
        showSdlBox(ownedByMainWindow, text, caption, icon);
    }
}
