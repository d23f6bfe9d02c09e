#include "platform/dialogs/dialogs.h"

#include <glib.h>
#include <mutex>

// The desktop's recently used files are one XBEL file, recently-used.xbel in the user's data
// folder, which GTK's recent manager reads and writes. It is written here with GLib's bookmark
// file alone: GTK is neither loaded nor touched, so that a rom is added from a thread of its own
// in a few milliseconds, while GTK stays the main thread's.

namespace {

constexpr const char* applicationName = "Tavik";
constexpr const char* applicationExec = "tavik %f";
// What GLib guesses for a rom's name, which no MIME type describes.
constexpr const char* romMimeType = "application/octet-stream";

// One addition at a time within the program; the file itself is replaced in one rename.
std::mutex additions;

} // namespace

void addRecentRom(const char* path) {
    gchar* absolute = g_canonicalize_filename(path, nullptr);
    gchar* uri = g_filename_to_uri(absolute, nullptr, nullptr);
    g_free(absolute);
    if (uri == nullptr) {
        return;
    }
    gchar* file = g_build_filename(g_get_user_data_dir(), "recently-used.xbel", nullptr);
    const std::lock_guard lock(additions);
    GBookmarkFile* recent = g_bookmark_file_new();
    GError* error = nullptr;
    // A file that cannot be read as bookmarks holds other programs' items too: it is left
    // alone rather than replaced by Tavik's one item.
    const bool readable = g_bookmark_file_load_from_file(recent, file, &error) ||
                          g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT);
    g_clear_error(&error);
    if (readable) {
        g_bookmark_file_set_mime_type(recent, uri, romMimeType);
        g_bookmark_file_add_application(recent, uri, applicationName, applicationExec);
        gchar* folder = g_path_get_dirname(file);
        g_mkdir_with_parents(folder, 0700);
        g_free(folder);
        g_bookmark_file_to_file(recent, file, nullptr);
    }
    g_bookmark_file_free(recent);
    g_free(file);
    g_free(uri);
}
