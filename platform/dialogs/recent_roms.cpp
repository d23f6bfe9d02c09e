/*
 * Turns the desktop's recent items into shortcut folders of a GTK file chooser. The items are
 * filtered to local files that still exist and carry this program's application entry, then sorted
 * by the time of that entry, cut to five and reduced to their distinct folders. GTK is called
 * throughout, so this belongs on GTK's thread.
 */
#include "platform/dialogs/recent_roms.h"

#include <algorithm>
#include <ctime>
#include <gtk/gtk.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Must match the name under which addRecentRom registers its items, or none of them is found.
constexpr const char* applicationName = "Tavik";
constexpr std::size_t shortcutRoms = 5;

// When Tavik last added the item, or nothing when another program alone did.
bool addedByTavik(GtkRecentInfo* info, std::time_t* when) {
    const gchar* exec = nullptr;
    guint count = 0;
    return gtk_recent_info_has_application(info, applicationName) == TRUE &&
           gtk_recent_info_get_application_info(info, applicationName, &exec, &count, when) == TRUE;
}

} // namespace

void addRecentRomFolders(GtkWidget* chooser) {
    std::vector<std::pair<std::time_t, std::string>> roms;
    GList* items = gtk_recent_manager_get_items(gtk_recent_manager_get_default());
    for (GList* item = items; item != nullptr; item = item->next) {
        auto* info = static_cast<GtkRecentInfo*>(item->data);
        std::time_t when = 0;
        gchar* file = g_filename_from_uri(gtk_recent_info_get_uri(info), nullptr, nullptr);
        if (file != nullptr && addedByTavik(info, &when) && g_file_test(file, G_FILE_TEST_EXISTS)) {
            roms.emplace_back(when, file);
        }
        g_free(file);
    }
    g_list_free_full(items, reinterpret_cast<GDestroyNotify>(gtk_recent_info_unref));
    // Newest first; of roms added in the same second the order is the list's.
    std::stable_sort(roms.begin(), roms.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // The cut comes before folders are compared, so five roms out of two folders give two
    // shortcuts.
    roms.resize(std::min(roms.size(), shortcutRoms));
    std::vector<std::string> folders;
    for (const auto& rom : roms) {
        gchar* folder = g_path_get_dirname(rom.second.c_str());
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.emplace_back(folder);
            gtk_file_chooser_add_shortcut_folder(GTK_FILE_CHOOSER(chooser), folder, nullptr);
        }
        g_free(folder);
    }
}
