#include "platform/dialogs/after_dialog.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gtk/modal.h"

#include <algorithm>
#include <gtk/gtk.h>
#include <iterator>
#include <vector>

namespace {

constexpr int customCount = 16;
constexpr int paletteColumns = 8;

// The basic colours offered above the custom ones, 0x00BBGGRR.
constexpr std::uint32_t basicColors[] = {
    0x000000FF, 0x000080FF, 0x0000FFFF, 0x0000FF00, 0x00FFFF00, 0x00FF0000, 0x00FF00FF, 0x00FFFFFF,
    0x00000080, 0x00004080, 0x00008080, 0x00008000, 0x00808000, 0x00800000, 0x00800080, 0x00808080,
    0x008080FF, 0x0080C0FF, 0x0080FFFF, 0x0080FF80, 0x00FFFF80, 0x00FF8080, 0x00FF80FF, 0x00C0C0C0,
};

GdkRGBA toRgba(std::uint32_t rgb) {
    return GdkRGBA{(rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, ((rgb >> 16) & 0xFF) / 255.0,
                   1.0};
}

std::uint32_t fromRgba(const GdkRGBA& color) {
    auto channel = [](double value) {
        return static_cast<std::uint32_t>(std::clamp(value, 0.0, 1.0) * 255.0 + 0.5);
    };
    return channel(color.red) | channel(color.green) << 8 | channel(color.blue) << 16;
}

void addPalette(GtkWidget* chooser, const std::uint32_t* colors, std::size_t count) {
    std::vector<GdkRGBA> swatches(count);
    std::transform(colors, colors + count, swatches.begin(), toRgba);
    gtk_color_chooser_add_palette(GTK_COLOR_CHOOSER(chooser), GTK_ORIENTATION_HORIZONTAL,
                                  paletteColumns, static_cast<gint>(count), swatches.data());
}

// A colour that is not on offer yet becomes the first custom colour, the oldest one dropping
// out, so the colours the user made during the run are there the next time the chooser opens.
void rememberCustom(std::uint32_t rgb, std::uint32_t custom[customCount]) {
    if (std::find(std::begin(basicColors), std::end(basicColors), rgb) != std::end(basicColors) ||
        std::find(custom, custom + customCount, rgb) != custom + customCount) {
        return;
    }
    std::copy_backward(custom, custom + customCount - 1, custom + customCount);
    custom[0] = rgb;
}

} // namespace

bool chooseColor(std::uint32_t* rgb, std::uint32_t custom[16]) {
    if (!gtkReady()) {
        messageBox(true, "The colour chooser cannot open: GTK found no display to show it on.",
                   "Tavik", BoxIcon::Error);
        return false;
    }
    GtkWidget* chooser = gtk_color_chooser_dialog_new("Color", nullptr);
    gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(chooser), FALSE);
    // GTK keeps its own custom colours in GSettings, across runs; the run's own custom colours
    // are handed over as a palette instead, and kept here.
    addPalette(chooser, basicColors, std::size(basicColors));
    // Only the slots that hold a colour: empty ones would show as swatches of some colour the
    // user never made.
    std::vector<std::uint32_t> made;
    std::copy_if(custom, custom + customCount, std::back_inserter(made),
                 [](std::uint32_t rgb) { return rgb != noCustomColor; });
    if (!made.empty()) {
        addPalette(chooser, made.data(), made.size());
    }
    const GdkRGBA start = toRgba(*rgb);
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(chooser), &start);

    const bool confirmed = runModalDialog(chooser) == GTK_RESPONSE_OK;
    if (confirmed) {
        GdkRGBA chosen;
        gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(chooser), &chosen);
        *rgb = fromRgba(chosen);
        rememberCustom(*rgb, custom);
    }
    finishDialog(chooser);
    return confirmed;
}
