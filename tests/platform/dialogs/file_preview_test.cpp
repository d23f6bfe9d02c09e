#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/file_preview.h"
#include "platform/gtk/modal.h"
#include "tests/support/gtk_desktop.h"
#include "tests/support/options_gtk_driver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// The open-file dialog's preview pane as GTK shows it, with a previewer of the test's own: each
// preview is made off the dialog's thread, one at a time, and one whose file is no longer
// highlighted is cancelled and never shown.

namespace {

namespace fs = std::filesystem;

auto* const desktop = addGtkDesktopEnvironment();

constexpr std::uint32_t red = 0xFFFF0000;
constexpr std::uint32_t green = 0xFF00FF00;
constexpr std::uint32_t blue = 0xFF0000FF;

// Previews a file as its name, in two frames of 2 x 1 pixels: red beside green, then blue beside
// green; for a file named "tall..." 1 x 2, red over green. A file named "slow..." takes until it
// is cancelled (ten seconds at most).
class ScriptedPreviewer final : public FilePreviewer {
  public:
    FilePreview preview(const char* path, const std::atomic<bool>& cancelled) const override {
        const int now = ++running_;
        int highest = mostAtOnce_.load();
        while (now > highest && !mostAtOnce_.compare_exchange_weak(highest, now)) {
        }
        const std::string name = fs::path(path).filename().string();
        {
            const std::lock_guard lock(mutex_);
            asked_.push_back(name);
        }
        if (name.starts_with("slow")) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!cancelled && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (cancelled) {
                ++cancelledSlow_;
            }
        }
        --running_;
        FilePreview made;
        made.text = name;
        made.width = 2;
        made.height = 1;
        made.frames = {{red, green}, {blue, green}};
        if (name.starts_with("tall")) {
            std::swap(made.width, made.height);
        }
        return made;
    }

    std::vector<std::string> asked() const {
        const std::lock_guard lock(mutex_);
        return asked_;
    }
    int mostAtOnce() const { return mostAtOnce_; }
    int cancelledSlow() const { return cancelledSlow_; }

  private:
    mutable std::atomic<int> running_{0};
    mutable std::atomic<int> mostAtOnce_{0};
    mutable std::atomic<int> cancelledSlow_{0};
    mutable std::mutex mutex_;
    mutable std::vector<std::string> asked_;
};

class FilePreviewTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(desktop->started) << "no X server with a window manager";
        char pattern[] = "/tmp/tavik-preview-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        for (const char* name : {"slow.ch8", "quick.ch8", "tall.ch8"}) {
            std::ofstream(folder / name, std::ios::binary) << "\x12\x00";
        }
    }
    void TearDown() override { fs::remove_all(folder); }

    // The chooser once it lists the folder, the file at `name` highlighted.
    void highlight(GtkWidget* chooser, const char* name) {
        gtk_file_chooser_select_filename(GTK_FILE_CHOOSER(chooser), (folder / name).c_str());
    }

    fs::path folder;
    ScriptedPreviewer previewer;
};

GtkWidget* namedWidget(GtkWidget* root, const char* name) {
    const std::vector<GtkWidget*> found = descendants(root, [name](GtkWidget* widget) {
        return g_strcmp0(gtk_widget_get_name(widget), name) == 0;
    });
    return found.empty() ? nullptr : found.front();
}

std::string previewText(GtkWidget* chooser) {
    GtkWidget* text = namedWidget(chooser, filePreviewTextName);
    return text != nullptr ? gtk_label_get_text(GTK_LABEL(text)) : "";
}

// The colour of the picture's top left pixel, 0xAARRGGBB; 0 while it shows none.
std::uint32_t pictureCorner(GtkWidget* chooser) {
    GtkWidget* picture = namedWidget(chooser, filePreviewPictureName);
    if (picture == nullptr || gtk_image_get_storage_type(GTK_IMAGE(picture)) != GTK_IMAGE_PIXBUF) {
        return 0;
    }
    const guchar* pixel = gdk_pixbuf_get_pixels(gtk_image_get_pixbuf(GTK_IMAGE(picture)));
    return 0xFF000000u | static_cast<std::uint32_t>(pixel[0]) << 16 |
           static_cast<std::uint32_t>(pixel[1]) << 8 | pixel[2];
}

// The file chooser once it shows `folder`.
std::function<GtkWidget*()> chooserIn(const fs::path& folder) {
    return [folder]() -> GtkWidget* {
        GtkWidget* chooser = shownWindowOfType(GTK_TYPE_FILE_CHOOSER_DIALOG);
        if (chooser == nullptr) {
            return nullptr;
        }
        gchar* current = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(chooser));
        const bool there = current != nullptr && folder == current;
        g_free(current);
        return there ? chooser : nullptr;
    };
}

// The chooser once `holds` holds for it.
std::function<GtkWidget*()> chooserWhen(std::function<bool(GtkWidget*)> holds) {
    return [holds]() -> GtkWidget* {
        GtkWidget* chooser = shownWindowOfType(GTK_TYPE_FILE_CHOOSER_DIALOG);
        return chooser != nullptr && holds(chooser) ? chooser : nullptr;
    };
}

// A slow preview is under way when the highlight moves on: it is cancelled, the next one is made
// only after it has stopped, and the text shown is the new file's, never the old one's. The
// chooser closed while a slow preview is being made waits for it to stop.
TEST_F(FilePreviewTest, MovingOnCancelsThePreviewBeingMade) {
    std::vector<std::string> textsShown;
    const auto lastAsked = [this] {
        const std::vector<std::string> asked = previewer.asked();
        return asked.empty() ? std::string() : asked.back();
    };
    // The chooser highlights a file of its own as it lists the folder; the test moves on from it.
    whenShown(
        chooserWhen([&](GtkWidget*) { return !lastAsked().empty(); }), [&](GtkWidget* chooser) {
            highlight(chooser, "slow.ch8");
            whenShown(chooserWhen([&](GtkWidget*) { return lastAsked() == "slow.ch8"; }),
                      [&](GtkWidget* asked) {
                          highlight(asked, "quick.ch8");
                          whenShown(chooserWhen([&](GtkWidget* shown) {
                                        textsShown.push_back(previewText(shown));
                                        return textsShown.back() == "quick.ch8";
                                    }),
                                    [&](GtkWidget* shown) {
                                        highlight(shown, "slow.ch8");
                                        whenShown(chooserWhen([&](GtkWidget*) {
                                                      return lastAsked() == "slow.ch8";
                                                  }),
                                                  [](GtkWidget* slow) {
                                                      gtk_dialog_response(GTK_DIALOG(slow),
                                                                          GTK_RESPONSE_CANCEL);
                                                  });
                                    });
                      });
        });
    char path[260] = {};
    EXPECT_FALSE(openFileDialog(path, sizeof path, folder.c_str(), &previewer));
    const std::vector<std::string> asked = previewer.asked();
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(asked.end() - 3, asked.end()),
              (std::vector<std::string>{"slow.ch8", "quick.ch8", "slow.ch8"}));
    EXPECT_EQ(previewer.cancelledSlow(), std::count(asked.begin(), asked.end(), "slow.ch8"));
    EXPECT_EQ(previewer.mostAtOnce(), 1);
    EXPECT_EQ(std::count(textsShown.begin(), textsShown.end(), "slow.ch8"), 0);
}

// The picture plays its frames in turn, scaled to the pane.
TEST_F(FilePreviewTest, PictureShowsItsFramesInTurn) {
    std::vector<std::uint32_t> corners;
    whenShown(chooserIn(folder), [&](GtkWidget* chooser) {
        highlight(chooser, "quick.ch8");
        whenShown(chooserWhen([&](GtkWidget* shown) {
                      const std::uint32_t corner = pictureCorner(shown);
                      if (corner != 0 && (corners.empty() || corners.back() != corner)) {
                          corners.push_back(corner);
                      }
                      return corners.size() >= 3;
                  }),
                  [](GtkWidget* shown) {
                      GtkWidget* picture = namedWidget(shown, filePreviewPictureName);
                      GdkPixbuf* shownPixbuf = gtk_image_get_pixbuf(GTK_IMAGE(picture));
                      EXPECT_EQ(gdk_pixbuf_get_width(shownPixbuf), 256);
                      EXPECT_EQ(gdk_pixbuf_get_height(shownPixbuf), 128);
                      gtk_dialog_response(GTK_DIALOG(shown), GTK_RESPONSE_CANCEL);
                  });
    });
    char path[260] = {};
    EXPECT_FALSE(openFileDialog(path, sizeof path, folder.c_str(), &previewer));
    ASSERT_GE(corners.size(), 3u);
    EXPECT_EQ(corners[0], red);
    EXPECT_EQ(corners[1], blue);
    EXPECT_EQ(corners[2], red);
}

// A picture taller than wide keeps its pixels square within the pane.
TEST_F(FilePreviewTest, TallPictureKeepsItsSquarePixels) {
    int width = 0;
    int height = 0;
    whenShown(chooserIn(folder), [&](GtkWidget* chooser) {
        highlight(chooser, "tall.ch8");
        whenShown(chooserWhen([](GtkWidget* shown) {
                      return previewText(shown) == "tall.ch8" && pictureCorner(shown) != 0;
                  }),
                  [&](GtkWidget* shown) {
                      GdkPixbuf* pixbuf = gtk_image_get_pixbuf(
                          GTK_IMAGE(namedWidget(shown, filePreviewPictureName)));
                      width = gdk_pixbuf_get_width(pixbuf);
                      height = gdk_pixbuf_get_height(pixbuf);
                      gtk_dialog_response(GTK_DIALOG(shown), GTK_RESPONSE_CANCEL);
                  });
    });
    char path[260] = {};
    EXPECT_FALSE(openFileDialog(path, sizeof path, folder.c_str(), &previewer));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 128);
}

// Without a previewer the chooser has no preview pane.
TEST_F(FilePreviewTest, NoPreviewerNoPane) {
    bool hadPane = true;
    whenShown(chooserIn(folder), [&](GtkWidget* chooser) {
        hadPane = gtk_file_chooser_get_preview_widget(GTK_FILE_CHOOSER(chooser)) != nullptr;
        gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
    });
    char path[260] = {};
    EXPECT_FALSE(openFileDialog(path, sizeof path, folder.c_str()));
    EXPECT_FALSE(hadPane);
}

} // namespace
