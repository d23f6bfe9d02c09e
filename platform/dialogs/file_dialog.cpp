#include "platform/dialogs/after_dialog.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/file_preview.h"
#include "platform/dialogs/recent_roms.h"
#include "platform/gtk/modal.h"

#include <cstring>
#include <gtk/gtk.h>

namespace {

// The rom files' usual endings, in any case: GTK 3's patterns tell the case apart.
constexpr const char* romPatterns[] = {"*.[cC][hH]8", "*.[cC]8", "*.[sS][cC]8", "*.[xX][oO]8"};

// Of the screen's work area, what the chooser's client area may take; the window manager's
// title bar comes on top, and the whole stays within nine tenths of the screen.
constexpr double screenShare = 0.85;

void addFilters(GtkWidget* chooser) {
    GtkFileFilter* roms = gtk_file_filter_new();
    gtk_file_filter_set_name(roms, "CHIP-8 roms");
    for (const char* pattern : romPatterns) {
        gtk_file_filter_add_pattern(roms, pattern);
    }
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), roms);
    GtkFileFilter* allFiles = gtk_file_filter_new();
    gtk_file_filter_set_name(allFiles, "All files");
    gtk_file_filter_add_pattern(allFiles, "*");
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), allFiles);
    gtk_file_chooser_set_filter(GTK_FILE_CHOOSER(chooser), roms);
}

// The work area of the monitor under the pointer, where GTK centres the dialog.
GdkRectangle workAreaUnderPointer(GtkWidget* chooser) {
    GdkDisplay* display = gtk_widget_get_display(chooser);
    GdkMonitor* monitor = nullptr;
    if (GdkSeat* seat = gdk_display_get_default_seat(display)) {
        if (GdkDevice* pointer = gdk_seat_get_pointer(seat)) {
            int x = 0;
            int y = 0;
            gdk_device_get_position(pointer, nullptr, &x, &y);
            monitor = gdk_display_get_monitor_at_point(display, x, y);
        }
    }
    if (monitor == nullptr) {
        monitor = gdk_display_get_monitor(display, 0);
    }
    GdkRectangle area{0, 0, 0, 0};
    if (monitor != nullptr) {
        gdk_monitor_get_workarea(monitor, &area);
    }
    return area;
}

// GTK sizes the chooser from its font, about 45 lines of it, or from the size it saved the last
// time it closed; either may be taller than a small screen, and Open and Cancel then fall off
// its foot. A largest size keeps every one of GTK's own resizes on the screen.
void fitOnScreen(GtkWidget* chooser) {
    const GdkRectangle area = workAreaUnderPointer(chooser);
    if (area.width <= 0 || area.height <= 0) {
        return;
    }
    GdkGeometry largest{};
    largest.max_width = static_cast<int>(area.width * screenShare);
    largest.max_height = static_cast<int>(area.height * screenShare);
    gtk_window_set_geometry_hints(GTK_WINDOW(chooser), nullptr, &largest, GDK_HINT_MAX_SIZE);
}

// The chooser answers with the path of an existing file, or with nothing. A file that is not a
// regular one (a FIFO, a device) is answered too, so that the rom's loader refuses it with its
// reason rather than the chooser staying open without a word.
gchar* pickExistingFile(GtkWidget* chooser) {
    while (runModalDialog(chooser) == GTK_RESPONSE_ACCEPT) {
        gchar* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
        if (path != nullptr && g_file_test(path, G_FILE_TEST_EXISTS)) {
            return path;
        }
        g_free(path);
    }
    return nullptr;
}

} // namespace

bool openFileDialog(char* path, std::size_t capacity, const char* startFolder,
                    const FilePreviewer* previewer) {
    if (!gtkReady()) {
        messageBox(true, "The open-file dialog cannot open: GTK found no display to show it on.",
                   "Tavik", BoxIcon::Error);
        return false;
    }
    GtkWidget* chooser =
        gtk_file_chooser_dialog_new("Open", nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
                                    GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(chooser), TRUE);
    addFilters(chooser);
    addRecentRomFolders(chooser);
    // A folder of its own, or else the current one: never "Recent", where no rom sits.
    gchar* here = g_get_current_dir();
    const bool startsThere = startFolder != nullptr && startFolder[0] != '\0' &&
                             g_file_test(startFolder, G_FILE_TEST_IS_DIR);
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser),
                                        startsThere ? startFolder : here);
    g_free(here);
    fitOnScreen(chooser);
    if (previewer != nullptr) {
        attachFilePreview(chooser, *previewer);
    }

    gchar* picked = pickExistingFile(chooser);
    finishDialog(chooser);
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
