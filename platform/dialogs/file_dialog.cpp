#include "platform/dialogs/after_dialog.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gtk/modal.h"

#include <cstring>
#include <gtk/gtk.h>

namespace {

// The chooser answers with the path of an existing regular file, or with nothing.
gchar* pickExistingFile(GtkWidget* chooser) {
    while (runModalDialog(chooser) == GTK_RESPONSE_ACCEPT) {
        gchar* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
        if (path != nullptr && g_file_test(path, G_FILE_TEST_IS_REGULAR)) {
            return path;
        }
        g_free(path);
    }
    return nullptr;
}

} // namespace

bool openFileDialog(char* path, std::size_t capacity) {
    if (!gtkReady()) {
        messageBox(true, "The open-file dialog cannot open: GTK found no display to show it on.",
                   "Tavik", BoxIcon::Error);
        return false;
    }
    GtkWidget* chooser =
        gtk_file_chooser_dialog_new("Open", nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
                                    GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(chooser), TRUE);
    GtkFileFilter* allFiles = gtk_file_filter_new();
    gtk_file_filter_set_name(allFiles, "All Files (*.*)");
    gtk_file_filter_add_pattern(allFiles, "*");
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), allFiles);

    gchar* picked = pickExistingFile(chooser);
    closeDialogAndDropInput(chooser);
    if (picked == nullptr) {
        return false;
    }
    // A path cut to fit would name another file: one that does not fit is not picked.
    const std::size_t length = std::strlen(picked);
    const bool fits = length < capacity;
    if (fits) {
        std::memcpy(path, picked, length + 1);
    } else {
        messageBox(true, "The path of the picked file is too long to open it.", "Tavik",
                   BoxIcon::Error);
    }
    g_free(picked);
    return fits;
}
