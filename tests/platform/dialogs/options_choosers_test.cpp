#include "core/host.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gtk/modal.h"
#include "tests/support/gtk_desktop.h"
#include "tests/support/options_gtk_driver.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The file chooser, the colour chooser and the message boxes as GTK shows them, on a private
// 1024 x 768 X display with openbox, as a small desktop would have it.

namespace {

namespace fs = std::filesystem;

constexpr int screenHeight = 768;

auto* const desktop = addGtkDesktopEnvironment();

class ChooserTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(desktop->started) << "no X server with a window manager";
        char pattern[] = "/tmp/tavik-choosers-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

// What the chooser showed when it opened, read before it is cancelled.
struct ChooserSeen {
    std::string folder;
    std::vector<std::string> filters;
    std::string filter;
    int frameTop = -1;
    int frameHeight = -1;
    int buttonsBottom = -1; // the lowest edge of Open and Cancel on the screen
};

// The chooser once the window manager has framed it and it has shown a folder (it reads one
// in the background), or null.
GtkWidget* settledChooser() {
    GtkWidget* chooser = shownWindowOfType(GTK_TYPE_FILE_CHOOSER_DIALOG);
    if (chooser == nullptr) {
        return nullptr;
    }
    GdkWindow* window = gtk_widget_get_window(chooser);
    GdkRectangle frame;
    gdk_window_get_frame_extents(window, &frame);
    gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(chooser));
    const bool settled = folder != nullptr && frame.height > gdk_window_get_height(window);
    g_free(folder);
    return settled ? chooser : nullptr;
}

ChooserSeen openAndCancel(const char* startFolder) {
    ChooserSeen seen;
    whenShown(settledChooser, [&seen](GtkWidget* chooser) {
        gchar* current = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(chooser));
        seen.folder = current != nullptr ? current : "";
        g_free(current);
        GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(chooser));
        for (GSList* each = filters; each != nullptr; each = each->next) {
            seen.filters.push_back(gtk_file_filter_get_name(GTK_FILE_FILTER(each->data)));
        }
        g_slist_free(filters);
        GtkFileFilter* filter = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(chooser));
        seen.filter = filter != nullptr ? gtk_file_filter_get_name(filter) : "";
        GdkRectangle frame;
        gdk_window_get_frame_extents(gtk_widget_get_window(chooser), &frame);
        seen.frameTop = frame.y;
        seen.frameHeight = frame.height;
        for (const char* label : {"_Open", "_Cancel"}) {
            GtkWidget* button = buttonLabelled(chooser, label);
            ASSERT_NE(button, nullptr) << label;
            int x = 0;
            int y = 0;
            gdk_window_get_origin(gtk_widget_get_window(chooser), &x, &y);
            int inX = 0;
            int inY = 0;
            gtk_widget_translate_coordinates(button, chooser, 0, 0, &inX, &inY);
            seen.buttonsBottom =
                std::max(seen.buttonsBottom, y + inY + gtk_widget_get_allocated_height(button));
        }
        gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
    });
    char path[260] = {};
    EXPECT_FALSE(openFileDialog(path, sizeof path, startFolder));
    return seen;
}

TEST_F(ChooserTest, FileChooserOpensInTheGivenFolderWithTheRomFilterFirst) {
    const ChooserSeen seen = openAndCancel(folder.c_str());
    EXPECT_EQ(seen.folder, folder.string());
    EXPECT_EQ(seen.filters, (std::vector<std::string>{"CHIP-8 roms", "All files"}));
    EXPECT_EQ(seen.filter, "CHIP-8 roms");

    // No folder, or one that is gone: the current folder, never "Recent".
    for (const char* start : {static_cast<const char*>(nullptr), "/no/such/folder"}) {
        EXPECT_EQ(openAndCancel(start).folder, fs::current_path().string());
    }
}

TEST_F(ChooserTest, RomFilterTakesTheRomEndingsInAnyCase) {
    const std::vector<std::string> roms = {"pong.ch8", "PONG.CH8", "a.c8",  "b.C8",
                                           "c.sc8",    "d.Sc8",    "e.xo8", "f.XO8"};
    const std::vector<std::string> others = {"readme.txt", "ch8", "x.ch", "y.ch80", "z.8"};
    GtkFileFilter* romFilter = nullptr;
    whenShown([] { return shownWindowOfType(GTK_TYPE_FILE_CHOOSER_DIALOG); },
              [&romFilter](GtkWidget* chooser) {
                  romFilter = GTK_FILE_FILTER(
                      g_object_ref(gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(chooser))));
                  gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
              });
    char path[260] = {};
    openFileDialog(path, sizeof path, folder.c_str());
    ASSERT_NE(romFilter, nullptr);
    auto passes = [romFilter](const std::string& name) {
        GtkFileFilterInfo info{};
        info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
        info.display_name = name.c_str();
        return gtk_file_filter_filter(romFilter, &info) != FALSE;
    };
    for (const std::string& name : roms) {
        EXPECT_TRUE(passes(name)) << name;
    }
    for (const std::string& name : others) {
        EXPECT_FALSE(passes(name)) << name;
    }
    g_object_unref(romFilter);
}

// GTK sizes the chooser from its font, or from the size it saved when it last closed; on a
// 768-line screen either used to push Open and Cancel off its foot.
TEST_F(ChooserTest, FileChooserFitsInNineTenthsOfTheScreen) {
    GSettings* chooserSettings = g_settings_new("org.gtk.Settings.FileChooser");
    for (const bool sizeSaved : {false, true}) {
        if (sizeSaved) {
            g_settings_set(chooserSettings, "window-size", "(ii)", 1000, 1400);
        }
        const ChooserSeen seen = openAndCancel(folder.c_str());
        EXPECT_GT(seen.frameHeight, 300) << "size saved: " << sizeSaved;
        EXPECT_LE(seen.frameHeight, screenHeight * 9 / 10) << "size saved: " << sizeSaved;
        EXPECT_GE(seen.frameTop, 0);
        EXPECT_LE(seen.buttonsBottom, screenHeight) << "size saved: " << sizeSaved;
    }
    g_settings_reset(chooserSettings, "window-size");
    g_object_unref(chooserSettings);
}

// A FIFO picked in the chooser is answered like any other file, so that the rom's loader refuses
// it with its reason: the chooser does not run on without a word.
TEST_F(ChooserTest, PickedFifoIsAnswered) {
    const std::string fifo = (folder / "pipe.ch8").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    bool ranOn = false;
    whenShown(settledChooser, [&](GtkWidget* chooser) {
        gtk_file_chooser_select_filename(GTK_FILE_CHOOSER(chooser), fifo.c_str());
    });
    // GTK selects the file once it has listed the folder.
    const auto fifoSelected = [&fifo]() -> GtkWidget* {
        GtkWidget* chooser = settledChooser();
        if (chooser == nullptr) {
            return nullptr;
        }
        gchar* selected = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
        const bool found = g_strcmp0(selected, fifo.c_str()) == 0;
        g_free(selected);
        return found ? chooser : nullptr;
    };
    whenShown(fifoSelected, [&ranOn](GtkWidget* chooser) {
        gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
        // The next turn of GTK's loop comes after the answer: a chooser still up then runs on,
        // and is cancelled.
        g_idle_add(
            [](gpointer data) -> gboolean {
                if (GtkWidget* open = shownWindowOfType(GTK_TYPE_FILE_CHOOSER_DIALOG)) {
                    *static_cast<bool*>(data) = true;
                    gtk_dialog_response(GTK_DIALOG(open), GTK_RESPONSE_CANCEL);
                }
                return G_SOURCE_REMOVE;
            },
            &ranOn);
    });
    char path[260] = {};
    EXPECT_TRUE(openFileDialog(path, sizeof path, folder.c_str()));
    EXPECT_EQ(path, fifo);
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    EXPECT_FALSE(ranOn);
}

// The colours of the chooser's swatches, as 0x00BBGGRR, in the order GTK shows them.
std::vector<std::uint32_t> swatchColors(GtkWidget* chooser) {
    std::vector<std::uint32_t> colors;
    for (GtkWidget* swatch : descendants(chooser, [](GtkWidget* widget) {
             return g_strcmp0(G_OBJECT_TYPE_NAME(widget), "GtkColorSwatch") == 0 &&
                    gtk_widget_get_visible(widget);
         })) {
        GdkRGBA* rgba = nullptr;
        g_object_get(swatch, "rgba", &rgba, nullptr);
        if (rgba == nullptr) {
            continue; // the "+" that adds a colour of GTK's own
        }
        auto channel = [](double value) { return static_cast<std::uint32_t>(value * 255 + 0.5); };
        colors.push_back(channel(rgba->red) | channel(rgba->green) << 8 |
                         channel(rgba->blue) << 16);
        gdk_rgba_free(rgba);
    }
    return colors;
}

std::vector<std::uint32_t> paletteShown(std::uint32_t start, std::uint32_t custom[16]) {
    std::vector<std::uint32_t> colors;
    whenShown([] { return shownWindowOfType(GTK_TYPE_COLOR_CHOOSER_DIALOG); },
              [&colors](GtkWidget* chooser) {
                  colors = swatchColors(chooser);
                  gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
              });
    EXPECT_FALSE(chooseColor(&start, custom));
    return colors;
}

// The handlers connected to `widget`'s "map-event", counted by blocking each one found.
int mapEventHandlers(GtkWidget* widget) {
    const guint signal = g_signal_lookup("map-event", GTK_TYPE_WIDGET);
    const auto match = static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_UNBLOCKED);
    std::vector<gulong> found;
    while (gulong id = g_signal_handler_find(widget, match, signal, 0, nullptr, nullptr, nullptr)) {
        g_signal_handler_block(widget, id);
        found.push_back(id);
    }
    for (gulong id : found) {
        g_signal_handler_unblock(widget, id);
    }
    return static_cast<int>(found.size());
}

// A dialog run again, as the file chooser is when the file it answered with is gone, is given
// the keyboard by the handler it got at its first run, not by one more for every run.
TEST_F(ChooserTest, ADialogRunAgainKeepsItsOneKeyboardHandler) {
    GtkWidget* dialog = gtk_dialog_new();
    int handlers[3] = {};
    for (int& count : handlers) {
        whenShown(
            [] { return shownWindowOfType(GTK_TYPE_DIALOG); },
            [](GtkWidget* shown) { gtk_dialog_response(GTK_DIALOG(shown), GTK_RESPONSE_OK); });
        EXPECT_EQ(runModalDialog(dialog), GTK_RESPONSE_OK);
        count = mapEventHandlers(dialog);
    }
    EXPECT_GE(handlers[0], 1);
    EXPECT_EQ(handlers[1], handlers[0]);
    EXPECT_EQ(handlers[2], handlers[0]);
    closeModalDialog(dialog);
}

TEST_F(ChooserTest, ColourChooserShowsOnlyTheCustomColoursThatWereMade) {
    std::uint32_t custom[16];
    std::fill(std::begin(custom), std::end(custom), noCustomColor);
    // Red, the first basic colour, so that the start adds no colour of GTK's own either.
    const std::vector<std::uint32_t> none = paletteShown(0x000000FF, custom);
    ASSERT_FALSE(none.empty());
    EXPECT_EQ(std::count(none.begin(), none.end(), 0x00000000u), 0) << "black swatches";

    custom[0] = 0x00336699;
    custom[1] = 0x00000000; // black, made by the user, is a colour like any other
    const std::vector<std::uint32_t> two = paletteShown(0x000000FF, custom);
    EXPECT_EQ(std::count(two.begin(), two.end(), 0x00336699u), 1);
    EXPECT_EQ(std::count(two.begin(), two.end(), 0x00000000u), 1);
}

// What the caller gave setAfterDialog runs once each chooser has closed, when it is off the screen.
struct AfterDialogRecord {
    int runs = 0;
    bool chooserShown = false; // a chooser was still on the screen at one of the runs
};
AfterDialogRecord afterDialogRecord;

TEST_F(ChooserTest, EachChooserRunsWhatTheCallerGaveOnceItHasClosed) {
    afterDialogRecord = {};
    setAfterDialog([] {
        ++afterDialogRecord.runs;
        afterDialogRecord.chooserShown =
            afterDialogRecord.chooserShown ||
            shownWindowOfType(GTK_TYPE_FILE_CHOOSER_DIALOG) != nullptr ||
            shownWindowOfType(GTK_TYPE_COLOR_CHOOSER_DIALOG) != nullptr;
    });
    openAndCancel(folder.c_str());
    EXPECT_EQ(afterDialogRecord.runs, 1);
    std::uint32_t custom[16];
    std::fill(std::begin(custom), std::end(custom), noCustomColor);
    paletteShown(0x000000FF, custom);
    EXPECT_EQ(afterDialogRecord.runs, 2);
    EXPECT_FALSE(afterDialogRecord.chooserShown);

    // Without one, a dialog closes as before and runs nothing.
    setAfterDialog(nullptr);
    openAndCancel(folder.c_str());
    EXPECT_EQ(afterDialogRecord.runs, 2);
}

// Once GTK is up, a rom the core refuses is told in a GTK message dialog with the error icon,
// and on stderr.
TEST_F(ChooserTest, RefusedRomIsToldInAGtkMessageDialog) {
    std::string text;
    std::string title;
    GtkMessageType type = GTK_MESSAGE_OTHER;
    whenShown([] { return shownWindowOfType(GTK_TYPE_MESSAGE_DIALOG); },
              [&](GtkWidget* box) {
                  gchar* shown = nullptr;
                  g_object_get(box, "text", &shown, "message-type", &type, nullptr);
                  text = shown != nullptr ? shown : "";
                  g_free(shown);
                  title = gtk_window_get_title(GTK_WINDOW(box));
                  gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
              });
    testing::internal::CaptureStderr();
    showErrorBox("Corrupt rom or not a chip8 rom.");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Tavik: Corrupt rom or not a chip8 rom.\n");
    EXPECT_EQ(text, "Corrupt rom or not a chip8 rom.");
    EXPECT_EQ(title, "Tavik");
    EXPECT_EQ(type, GTK_MESSAGE_ERROR);
    EXPECT_EQ(shownWindowOfType(GTK_TYPE_MESSAGE_DIALOG), nullptr);
}

} // namespace
