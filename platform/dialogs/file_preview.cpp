#include "platform/dialogs/file_preview.h"

#include <algorithm>
#include <gtk/gtk.h>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace {

// The room for the picture on screen: the 128 x 64 cells of the large grid at two pixels each.
constexpr int pictureWidth = 256;
constexpr int pictureHeight = 128;
// The text scrolls within this much room: a description may run to pages.
constexpr int textHeight = 260;
// The picture's frames follow each other six times a second.
constexpr guint frameMilliseconds = 1000 / 6;

class PreviewPane {
  public:
    PreviewPane(GtkWidget* chooser, const FilePreviewer& previewer)
        : chooser_(chooser), previewer_(previewer) {
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
        picture_ = gtk_image_new();
        gtk_widget_set_name(picture_, filePreviewPictureName);
        gtk_widget_set_size_request(picture_, pictureWidth, pictureHeight);
        text_ = gtk_label_new("");
        gtk_widget_set_name(text_, filePreviewTextName);
        gtk_label_set_line_wrap(GTK_LABEL(text_), TRUE);
        gtk_label_set_max_width_chars(GTK_LABEL(text_), 36);
        gtk_label_set_xalign(GTK_LABEL(text_), 0);
        gtk_label_set_yalign(GTK_LABEL(text_), 0);
        GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
        gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER,
                                       GTK_POLICY_AUTOMATIC);
        gtk_widget_set_size_request(scrolled, pictureWidth, textHeight);
        gtk_container_add(GTK_CONTAINER(scrolled), text_);
        gtk_box_pack_start(GTK_BOX(box), picture_, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(box), scrolled, TRUE, TRUE, 0);
        gtk_widget_show_all(box);
        gtk_file_chooser_set_preview_widget(GTK_FILE_CHOOSER(chooser), box);
        gtk_file_chooser_set_use_preview_label(GTK_FILE_CHOOSER(chooser), FALSE);
        gtk_file_chooser_set_preview_widget_active(GTK_FILE_CHOOSER(chooser), FALSE);
        g_signal_connect(chooser, "update-preview", G_CALLBACK(+[](GtkWidget*, gpointer pane) {
                             static_cast<PreviewPane*>(pane)->highlightMoved();
                         }),
                         this);
        timer_ = g_timeout_add(frameMilliseconds, tick, this);
    }

    ~PreviewPane() {
        g_signal_handlers_disconnect_by_data(chooser_, this);
        stopMaking();
        g_source_remove(timer_);
    }

    PreviewPane(const PreviewPane&) = delete;
    PreviewPane& operator=(const PreviewPane&) = delete;

  private:
    // The preview being made is of a file no longer highlighted: it is told to stop, waited for
    // and forgotten, so that no two are made at once and none shows late.
    void stopMaking() {
        cancelled_ = true;
        if (maker_.joinable()) {
            maker_.join();
        }
        const std::lock_guard lock(mutex_);
        made_.reset();
    }

    void highlightMoved() {
        stopMaking();
        gchar* path = gtk_file_chooser_get_preview_filename(GTK_FILE_CHOOSER(chooser_));
        const bool file = path != nullptr && !g_file_test(path, G_FILE_TEST_IS_DIR);
        gtk_file_chooser_set_preview_widget_active(GTK_FILE_CHOOSER(chooser_), file);
        shown_ = FilePreview{};
        gtk_label_set_text(GTK_LABEL(text_), "");
        gtk_image_clear(GTK_IMAGE(picture_));
        if (file) {
            cancelled_ = false;
            maker_ = std::thread([this, wanted = std::string(path)] {
                FilePreview preview = previewer_.preview(wanted.c_str(), cancelled_);
                const std::lock_guard lock(mutex_);
                made_ = std::move(preview);
            });
        }
        g_free(path);
    }

    static gboolean tick(gpointer data) {
        auto& pane = *static_cast<PreviewPane*>(data);
        std::optional<FilePreview> made;
        {
            const std::lock_guard lock(pane.mutex_);
            made.swap(pane.made_);
        }
        if (made) {
            pane.shown_ = std::move(*made);
            pane.frame_ = 0;
            gtk_label_set_text(GTK_LABEL(pane.text_), pane.shown_.text.c_str());
            pane.showFrame();
        } else if (pane.shown_.frames.size() > 1) {
            pane.frame_ = (pane.frame_ + 1) % pane.shown_.frames.size();
            pane.showFrame();
        }
        return G_SOURCE_CONTINUE;
    }

    void showFrame() {
        const std::vector<std::uint32_t>* frame =
            frame_ < shown_.frames.size() ? &shown_.frames[frame_] : nullptr;
        if (frame == nullptr || shown_.width <= 0 || shown_.height <= 0 ||
            frame->size() != static_cast<std::size_t>(shown_.width) * shown_.height) {
            gtk_image_clear(GTK_IMAGE(picture_));
            return;
        }
        GdkPixbuf* cells =
            gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, shown_.width, shown_.height);
        guchar* pixels = gdk_pixbuf_get_pixels(cells);
        const int stride = gdk_pixbuf_get_rowstride(cells);
        for (int y = 0; y < shown_.height; ++y) {
            for (int x = 0; x < shown_.width; ++x) {
                const std::uint32_t argb = (*frame)[static_cast<std::size_t>(y) * shown_.width + x];
                guchar* pixel = pixels + y * stride + x * 3;
                pixel[0] = static_cast<guchar>(argb >> 16);
                pixel[1] = static_cast<guchar>(argb >> 8);
                pixel[2] = static_cast<guchar>(argb);
            }
        }
        // As large as the pane takes it, in square pixels: a picture on its side is narrow.
        const int scale =
            std::max(1, std::min(pictureWidth / shown_.width, pictureHeight / shown_.height));
        GdkPixbuf* scaled = gdk_pixbuf_scale_simple(cells, shown_.width * scale,
                                                    shown_.height * scale, GDK_INTERP_NEAREST);
        gtk_image_set_from_pixbuf(GTK_IMAGE(picture_), scaled);
        g_object_unref(scaled);
        g_object_unref(cells);
    }

    GtkWidget* chooser_;
    const FilePreviewer& previewer_;
    GtkWidget* picture_ = nullptr;
    GtkWidget* text_ = nullptr;
    guint timer_ = 0;
    std::thread maker_;
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::optional<FilePreview> made_; // by maker_, under mutex_, until the next tick takes it
    FilePreview shown_;
    std::size_t frame_ = 0;
};

} // namespace

void attachFilePreview(GtkWidget* chooser, const FilePreviewer& previewer) {
    // Gone with the chooser's destruction, not with its last reference, which a caller may
    // hold on: the pane's timer must not tick over a destroyed chooser.
    g_signal_connect(chooser, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer pane) {
                         delete static_cast<PreviewPane*>(pane);
                     }),
                     new PreviewPane(chooser, previewer));
}
