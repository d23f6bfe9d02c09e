#include "platform/dialogs/dialogs.h"
#include "platform/gtk/modal.h"
#include "tests/support/options_gtk_driver.h"
#include "tests/support/private_display.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

// The recent roms as GTK keeps them: the desktop's recently used files, in a data folder of the
// test's own, and the file chooser's shortcuts to the folders of the last five.

namespace {

namespace fs = std::filesystem;

class RecentEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        char pattern[] = "/tmp/tavik-recent-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            return;
        }
        home = pattern;
        // Before GLib first reads it: the recent manager keeps its file there.
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        fs::create_directories(home / "data");
        started = display.start(PrivateDisplay::WindowManager::openbox) && gtkReady();
    }
    void TearDown() override {
        display.stop();
        fs::remove_all(home);
    }
    PrivateDisplay display;
    fs::path home;
    bool started = false;
};

auto* const desktop =
    static_cast<RecentEnvironment*>(testing::AddGlobalTestEnvironment(new RecentEnvironment));

fs::path recentFile() {
    return desktop->home / "data" / "recently-used.xbel";
}

fs::path writeRom(const fs::path& folder, const std::string& name) {
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << "\x12\x00";
    return folder / name;
}

std::string uriOf(const fs::path& file) {
    gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
    std::string text = uri;
    g_free(uri);
    return text;
}

class RecentRomsTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(desktop->started) << "no X server with a window manager"; }
};

// A rom is in the recent file as soon as it was added, by its absolute path, as Tavik's, and
// again with a newer time when it is added again.
TEST_F(RecentRomsTest, AnAddedRomIsInTheRecentFileAtOnce) {
    const fs::path rom = writeRom(desktop->home / "roms", "pong.ch8");
    const fs::path before = fs::current_path();
    fs::current_path(rom.parent_path());
    addRecentRom("pong.ch8");
    fs::current_path(before);

    GBookmarkFile* recent = g_bookmark_file_new();
    ASSERT_TRUE(g_bookmark_file_load_from_file(recent, recentFile().c_str(), nullptr))
        << "no recent file written";
    EXPECT_TRUE(g_bookmark_file_has_item(recent, uriOf(rom).c_str()));
    EXPECT_TRUE(g_bookmark_file_has_application(recent, uriOf(rom).c_str(), "Tavik", nullptr));
    EXPECT_EQ(g_bookmark_file_get_size(recent), 1);
    g_bookmark_file_free(recent);
}

// Of the items in the recent file, the chooser offers the folders of the five roms that Tavik
// added last, newest first, each once; an item of another program and a rom gone are left out.
// (GTK adds the current folder of its own.)
TEST_F(RecentRomsTest, TheChooserOffersTheFoldersOfTheLastFiveRoms) {
    const fs::path roms = desktop->home / "shortcuts";
    struct Item {
        fs::path file;
        const char* application;
        int second;
    };
    const std::vector<Item> items = {
        {writeRom(roms / "a", "1.ch8"), "Tavik", 1}, {writeRom(roms / "b", "2.ch8"), "Tavik", 2},
        {writeRom(roms / "c", "3.ch8"), "Tavik", 3}, {writeRom(roms / "d", "4.ch8"), "Tavik", 4},
        {writeRom(roms / "e", "5.ch8"), "Tavik", 5}, {writeRom(roms / "e", "6.ch8"), "Tavik", 6},
        {writeRom(roms / "f", "7.ch8"), "Tavik", 7}, {writeRom(roms / "x", "8.ch8"), "other", 9},
        {roms / "gone" / "9.ch8", "Tavik", 8},
    };
    GBookmarkFile* recent = g_bookmark_file_new();
    for (const Item& item : items) {
        GDateTime* when = g_date_time_new_utc(2026, 1, 1, 0, 0, item.second);
        g_bookmark_file_set_mime_type(recent, uriOf(item.file).c_str(), "application/octet-stream");
        g_bookmark_file_set_application_info(recent, uriOf(item.file).c_str(), item.application,
                                             "run %f", 1, when, nullptr);
        g_date_time_unref(when);
    }
    ASSERT_TRUE(g_bookmark_file_to_file(recent, recentFile().c_str(), nullptr));
    g_bookmark_file_free(recent);

    std::vector<std::string> shortcuts;
    whenShown([] { return shownWindowOfType(GTK_TYPE_FILE_CHOOSER_DIALOG); },
              [&shortcuts](GtkWidget* chooser) {
                  GSList* folders =
                      gtk_file_chooser_list_shortcut_folders(GTK_FILE_CHOOSER(chooser));
                  for (GSList* each = folders; each != nullptr; each = each->next) {
                      if (fs::current_path() != static_cast<const char*>(each->data)) {
                          shortcuts.emplace_back(static_cast<const char*>(each->data));
                      }
                  }
                  g_slist_free_full(folders, g_free);
                  gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
              });
    char path[260] = {};
    EXPECT_FALSE(openFileDialog(path, sizeof path, roms.c_str()));
    EXPECT_EQ(shortcuts,
              (std::vector<std::string>{roms / "f", roms / "e", roms / "d", roms / "c"}));
}

} // namespace
