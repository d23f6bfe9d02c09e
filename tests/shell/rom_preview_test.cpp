#include "platform/dialogs/file_preview.h"
#include "platform/gtk/modal.h"
#include "shell/menu/rom_preview.h"
#include "tests/support/gtk_desktop.h"
#include "tests/support/options_gtk_driver.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

// The open-file dialog's preview of rom files: the text and the picture of their first two
// seconds of play, and the dialog showing them.

namespace {

namespace fs = std::filesystem;

auto* const desktop = addGtkDesktopEnvironment();

constexpr Palette palette = {0xFF101010, 0xFFE0C000, 0xFF2040F0, 0xFFFFFFFF};

class RomPreviewTest : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavik-rom-preview-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::copy_file(TAVIK_XO_DEMO_ROM, folder / "demo.xo8");
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return (folder / name).string();
    }

    fs::path folder;
    const RomFilePreviewer previewer{PlaySettings{}, 20, palette, true, defaultKeypadKeyNames()};
};

// 00E0, I = 0x20C, V0 = 8, V1 = 4, draw the 1-row sprite F0 at (8, 4), loop: four lit cells of
// the 64 x 32 grid, shown as 2 x 2 pixels each.
const std::vector<std::uint8_t> spriteRom = {0x00, 0xE0, 0xA2, 0x0C, 0x60, 0x08, 0x61,
                                             0x04, 0xD0, 0x11, 0x12, 0x0A, 0xF0, 0x00};

TEST_F(RomPreviewTest, UnknownRomIsSaidSoAndPlaysOnItsFallbackMachine) {
    const std::atomic<bool> running{false};
    const FilePreview preview = previewer.preview(write("sprite.ch8", spriteRom).c_str(), running);
    EXPECT_EQ(preview.text, "Not in the rom database.\nPlays as: Tavik, classic timing\n");
    EXPECT_EQ(preview.width, 128);
    EXPECT_EQ(preview.height, 64);
    ASSERT_EQ(preview.frames.size(), static_cast<std::size_t>(previewFrames / previewFrameStep));
    for (const std::vector<std::uint32_t>& frame : preview.frames) {
        ASSERT_EQ(frame.size(), 128u * 64u);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 128; ++x) {
                const bool lit = y >= 8 && y < 10 && x >= 16 && x < 24;
                ASSERT_EQ(frame[y * 128 + x], lit ? palette[1] : palette[0]) << x << ", " << y;
            }
        }
    }
}

// A rom that the database turns on its side, as a lookup of the test's own has it.
std::optional<RomInfo> turnedRom(const std::uint8_t*, std::size_t) {
    RomInfo info{};
    info.title = "On its side";
    info.profile = Profile::originalChip8;
    info.tickrate = 15;
    info.quarterTurns = 1;
    return info;
}

// The picture is turned as the rom is shown: the sprite's four cells at (8-11, 4) of the
// 64 x 32 grid land at (27, 8-11) of the 32 x 64 one, a clockwise quarter turn.
TEST_F(RomPreviewTest, PictureIsTurnedAsTheDatabaseTurnsTheRom) {
    const RomFilePreviewer turning{PlaySettings{},          20,       palette, true,
                                   defaultKeypadKeyNames(), turnedRom};
    const std::atomic<bool> running{false};
    const FilePreview preview = turning.preview(write("side.ch8", spriteRom).c_str(), running);
    EXPECT_EQ(preview.text.rfind("On its side\n", 0), 0u) << preview.text;
    ASSERT_EQ(preview.width, 64);
    ASSERT_EQ(preview.height, 128);
    ASSERT_FALSE(preview.frames.empty());
    const std::vector<std::uint32_t>& frame = preview.frames.back();
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool lit = x >= 54 && x < 56 && y >= 16 && y < 24;
            ASSERT_EQ(frame[y * 64 + x], lit ? palette[1] : palette[0]) << x << ", " << y;
        }
    }
}

// The XO-CHIP demo is known: its text and a picture that moves, in the palette's four colours.
TEST_F(RomPreviewTest, KnownRomIsDescribedAndMoves) {
    const std::atomic<bool> running{false};
    const FilePreview preview = previewer.preview((folder / "demo.xo8").c_str(), running);
    EXPECT_EQ(preview.text.rfind("Tavik XO-CHIP demo\nAuthors: Tavik's developers\n", 0), 0u)
        << preview.text;
    ASSERT_EQ(preview.frames.size(), static_cast<std::size_t>(previewFrames / previewFrameStep));
    std::set<std::uint32_t> colors;
    for (const std::vector<std::uint32_t>& frame : preview.frames) {
        colors.insert(frame.begin(), frame.end());
    }
    EXPECT_EQ(colors, (std::set<std::uint32_t>(palette.begin(), palette.end())));
    EXPECT_NE(preview.frames.front(), preview.frames.back());
}

// A file that is no rom says why and has no picture; a cancelled preview stops before it plays.
TEST_F(RomPreviewTest, NoRomSaysWhyAndCancelledStopsEarly) {
    const std::atomic<bool> running{false};
    const std::atomic<bool> cancelled{true};
    struct Case {
        const char* what;
        std::string path;
        const std::atomic<bool>& flag;
        std::string textStart;
    };
    const Case cases[] = {
        {"empty", write("empty.ch8", {}), running, "Not a rom.\nRom is empty"},
        {"marked", write("marked.ch8", {'*', '*'}), running, "Not a rom.\n"},
        {"missing", (folder / "missing.ch8").string(), running, "Not a rom.\n"},
        {"cancelled", write("sprite.ch8", spriteRom), cancelled, "Not in the rom database.\n"},
    };
    for (const Case& c : cases) {
        const FilePreview preview = previewer.preview(c.path.c_str(), c.flag);
        EXPECT_EQ(preview.text.rfind(c.textStart, 0), 0u) << c.what << ": " << preview.text;
        EXPECT_TRUE(preview.frames.empty()) << c.what;
    }
}

std::string previewTextOf(GtkWidget* chooser) {
    const std::vector<GtkWidget*> found = descendants(chooser, [](GtkWidget* widget) {
        return g_strcmp0(gtk_widget_get_name(widget), filePreviewTextName) == 0;
    });
    return found.empty() ? "" : gtk_label_get_text(GTK_LABEL(found.front()));
}

// The dialog as the menu opens it: the highlighted rom's text shows beside the list, and a file
// that is no rom says why.
TEST_F(RomPreviewTest, DialogShowsTheHighlightedRomsText) {
    ASSERT_TRUE(desktop->started) << "no X server with a window manager";
    write("empty.ch8", {});
    std::vector<std::string> shown;
    const auto chooserShowing = [&shown](const char* start) {
        return [&shown, start]() -> GtkWidget* {
            GtkWidget* chooser = shownWindowOfType(GTK_TYPE_FILE_CHOOSER_DIALOG);
            if (chooser == nullptr) {
                return nullptr;
            }
            const std::string text = previewTextOf(chooser);
            const bool showing = text.rfind(start, 0) == 0;
            if (showing) {
                shown.push_back(text);
            }
            return showing ? chooser : nullptr;
        };
    };
    whenShown([] { return shownWindowOfType(GTK_TYPE_FILE_CHOOSER_DIALOG); },
              [&](GtkWidget* chooser) {
                  gtk_file_chooser_select_filename(GTK_FILE_CHOOSER(chooser),
                                                   (folder / "demo.xo8").c_str());
                  whenShown(chooserShowing("Tavik XO-CHIP demo\n"), [&](GtkWidget* known) {
                      gtk_file_chooser_select_filename(GTK_FILE_CHOOSER(known),
                                                       (folder / "empty.ch8").c_str());
                      whenShown(chooserShowing("Not a rom.\n"), [](GtkWidget* refused) {
                          gtk_dialog_response(GTK_DIALOG(refused), GTK_RESPONSE_CANCEL);
                      });
                  });
              });
    char path[260] = {};
    EXPECT_FALSE(openFileDialog(path, sizeof path, folder.c_str(), &previewer));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find("Plays as: XO-CHIP, 100 instructions per frame in real time\n"),
              std::string::npos)
        << shown[0];
    EXPECT_EQ(shown[1], "Not a rom.\nRom is empty: the file holds no bytes.\n");
}

} // namespace
