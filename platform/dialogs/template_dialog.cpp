#include "platform/dialogs/template_dialog.h"

#include "platform/dialogs/after_dialog.h"
#include "platform/gtk/modal.h"

#include <cstdio>
#include <gtk/gtk.h>
#include <vector>

namespace {

// The response that tells gtk_dialog_run that the procedure ended the dialog; the procedure's
// own result is kept beside it.
constexpr int endedResponse = 1;

class GtkTemplateDialog;

struct Control {
    GtkTemplateDialog* owner;
    const DialogControl* layout;
    GtkWidget* widget;
};

class GtkTemplateDialog final : public DialogWindow {
  public:
    GtkTemplateDialog(const DialogTemplate& layout, DialogProcedure procedure);

    GtkWidget* window() const { return dialog; }
    bool ended() const { return hasEnded; }
    int result() const { return endResult; }
    bool deliver(DialogMessage message) { return procedure(*this, message); }
    void askLabelColors();

    void setControlText(int control, const char* text) override;
    void setSliderRange(int control, int low, int high) override;
    void setSliderPosition(int control, int position) override;
    int sliderPosition(int control) override;
    void endDialog(int result) override;
    void redraw() override;
    void messageBox(const char* text, const char* caption, BoxIcon icon) override;
    bool chooseColor(std::uint32_t* rgb, std::uint32_t custom[16]) override;

  private:
    GtkWidget* createWidget(Control& control);
    Control* find(int id, ControlKind kind);
    void setSliderQuietly(Control& slider, double low, double high, double value);

    GtkWidget* dialog;
    DialogProcedure procedure;
    std::vector<Control> controls;
    bool hasEnded = false;
    int endResult = -1;
};

void onClicked(GtkButton*, gpointer data) {
    auto* control = static_cast<Control*>(data);
    control->owner->deliver({DialogEvent::Command, control->layout->id});
}

void onSliderMoved(GtkRange*, gpointer data) {
    auto* control = static_cast<Control*>(data);
    control->owner->deliver({DialogEvent::SliderMoved, control->layout->id});
}

gboolean onCloseBox(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<GtkTemplateDialog*>(data)->deliver({DialogEvent::Close});
    return TRUE; // the procedure decides; the window itself stays
}

// GTK gives the first control the focus as the window is shown; a procedure that answers Init
// with false asks for no initial focus, so that Enter reaches no button until the user picks one.
void dropInitialFocus(GtkWidget* window, gpointer) {
    gtk_window_set_focus(GTK_WINDOW(window), nullptr);
}

// Escape reaches a GtkDialog as its "close" key binding. A dialog here ends only through its
// procedure, which answers its own buttons and the close box, so Escape alone ends nothing.
void onEscape(GtkDialog* dialog, gpointer) {
    g_signal_stop_emission_by_name(dialog, "close");
}

// Measured as Windows measures a dialog font: the width of the 52 letters, halved and rounded
// per 26, and the height of a line.
DialogBaseUnits measureBaseUnits(GtkWidget* dialog) {
    PangoLayout* letters = gtk_widget_create_pango_layout(
        dialog, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(letters, &width, &height);
    g_object_unref(letters);
    return DialogBaseUnits{(width / 26 + 1) / 2, height};
}

// The faces nearest to the dialog font the layouts were drawn for; wider faces such as DejaVu
// Sans push the texts of neighbouring labels into each other.
constexpr const char* fontCss =
    "* { font-family: Tahoma, \"Nimbus Sans\", \"Liberation Sans\", Arial, sans-serif; "
    "font-size: 8pt; }";

void applyDialogFont(GtkWidget* widget) {
    static GtkCssProvider* font = [] {
        GtkCssProvider* provider = gtk_css_provider_new();
        gtk_css_provider_load_from_data(provider, fontCss, -1, nullptr);
        return provider;
    }();
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(font),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

GtkTemplateDialog::GtkTemplateDialog(const DialogTemplate& layout, DialogProcedure procedure)
    : dialog(gtk_dialog_new()), procedure(procedure) {
    gtk_window_set_title(GTK_WINDOW(dialog), layout.caption);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    g_signal_connect(dialog, "delete-event", G_CALLBACK(onCloseBox), this);
    g_signal_connect(dialog, "close", G_CALLBACK(onEscape), nullptr);

    applyDialogFont(dialog);
    const DialogBaseUnits base = measureBaseUnits(dialog);

    GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    gtk_container_set_border_width(GTK_CONTAINER(content), 0);
    GtkWidget* area = gtk_fixed_new();
    gtk_widget_set_size_request(area, dialogUnitsToPixelsX(layout.width, base),
                                dialogUnitsToPixelsY(layout.height, base));
    gtk_box_pack_start(GTK_BOX(content), area, TRUE, TRUE, 0);

    // Reserved up front: the signal handlers keep pointers to the elements.
    controls.reserve(layout.controlCount);
    for (std::size_t i = 0; i < layout.controlCount; ++i) {
        Control& control = controls.emplace_back(Control{this, &layout.controls[i], nullptr});
        control.widget = createWidget(control);
        const DialogControl& place = *control.layout;
        applyDialogFont(control.widget);
        gtk_widget_set_size_request(control.widget, dialogUnitsToPixelsX(place.width, base),
                                    dialogUnitsToPixelsY(place.height, base));
        gtk_fixed_put(GTK_FIXED(area), control.widget, dialogUnitsToPixelsX(place.x, base),
                      dialogUnitsToPixelsY(place.y, base));
    }
    gtk_widget_show_all(content);
}

GtkWidget* GtkTemplateDialog::createWidget(Control& control) {
    switch (control.layout->kind) {
    case ControlKind::PushButton: {
        GtkWidget* button = gtk_button_new_with_label(control.layout->text);
        g_signal_connect(button, "clicked", G_CALLBACK(onClicked), &control);
        return button;
    }
    case ControlKind::Slider: {
        GtkWidget* slider = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0, 1, 1);
        gtk_scale_set_draw_value(GTK_SCALE(slider), FALSE);
        gtk_range_set_round_digits(GTK_RANGE(slider), 0);
        g_signal_connect(slider, "value-changed", G_CALLBACK(onSliderMoved), &control);
        return slider;
    }
    case ControlKind::Label:
        break;
    }
    GtkWidget* label = gtk_label_new(control.layout->text != nullptr ? control.layout->text : "");
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
    return label;
}

Control* GtkTemplateDialog::find(int id, ControlKind kind) {
    for (Control& control : controls) {
        if (control.layout->id == id && control.layout->kind == kind) {
            return &control;
        }
    }
    return nullptr;
}

void GtkTemplateDialog::askLabelColors() {
    for (Control& control : controls) {
        if (control.layout->kind != ControlKind::Label || control.layout->id == 0) {
            continue;
        }
        DialogMessage message{DialogEvent::ControlColor, control.layout->id};
        if (!procedure(*this, message)) {
            gtk_label_set_attributes(GTK_LABEL(control.widget), nullptr);
            continue;
        }
        PangoAttrList* attributes = pango_attr_list_new();
        const std::uint32_t rgb = message.textColor;
        pango_attr_list_insert(attributes, pango_attr_foreground_new((rgb & 0xFF) * 257,
                                                                     ((rgb >> 8) & 0xFF) * 257,
                                                                     ((rgb >> 16) & 0xFF) * 257));
        gtk_label_set_attributes(GTK_LABEL(control.widget), attributes);
        pango_attr_list_unref(attributes);
    }
}

void GtkTemplateDialog::setControlText(int control, const char* text) {
    for (Control& each : controls) {
        if (each.layout->id != control) {
            continue;
        }
        if (each.layout->kind == ControlKind::Label) {
            gtk_label_set_text(GTK_LABEL(each.widget), text);
        } else if (each.layout->kind == ControlKind::PushButton) {
            gtk_button_set_label(GTK_BUTTON(each.widget), text);
        }
    }
}

void GtkTemplateDialog::setSliderQuietly(Control& slider, double low, double high, double value) {
    GtkRange* range = GTK_RANGE(slider.widget);
    g_signal_handlers_block_by_func(range, reinterpret_cast<gpointer>(onSliderMoved), &slider);
    gtk_range_set_range(range, low, high);
    // A trackbar pages by a fifth of its range.
    gtk_range_set_increments(range, 1, high - low >= 5 ? (high - low) / 5 : 1);
    gtk_range_set_value(range, value);
    g_signal_handlers_unblock_by_func(range, reinterpret_cast<gpointer>(onSliderMoved), &slider);
}

void GtkTemplateDialog::setSliderRange(int control, int low, int high) {
    if (Control* slider = find(control, ControlKind::Slider)) {
        setSliderQuietly(*slider, low, high, gtk_range_get_value(GTK_RANGE(slider->widget)));
    }
}

void GtkTemplateDialog::setSliderPosition(int control, int position) {
    if (Control* slider = find(control, ControlKind::Slider)) {
        GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(slider->widget));
        setSliderQuietly(*slider, gtk_adjustment_get_lower(adjustment),
                         gtk_adjustment_get_upper(adjustment), position);
    }
}

int GtkTemplateDialog::sliderPosition(int control) {
    Control* slider = find(control, ControlKind::Slider);
    if (slider == nullptr) {
        return 0;
    }
    return static_cast<int>(gtk_range_get_value(GTK_RANGE(slider->widget)) + 0.5);
}

void GtkTemplateDialog::endDialog(int result) {
    hasEnded = true;
    endResult = result;
    gtk_dialog_response(GTK_DIALOG(dialog), endedResponse);
}

void GtkTemplateDialog::redraw() {
    askLabelColors();
    gtk_widget_queue_draw(dialog);
}

// The box stands over this dialog, the innermost one running.
void GtkTemplateDialog::messageBox(const char* text, const char* caption, BoxIcon icon) {
    ::messageBox(true, text, caption, icon);
}

bool GtkTemplateDialog::chooseColor(std::uint32_t* rgb, std::uint32_t custom[16]) {
    return ::chooseColor(rgb, custom);
}

} // namespace

int runTemplateDialog(const DialogTemplate& layout, DialogProcedure procedure) {
    if (!gtkReady()) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "The %s dialog cannot open: GTK found no display to show it on.",
                      layout.caption);
        ::messageBox(true, text, "Tavik", BoxIcon::Error);
        return -1;
    }
    GtkTemplateDialog dialog(layout, procedure);
    if (!dialog.deliver({DialogEvent::Init})) {
        g_signal_connect_after(dialog.window(), "show", G_CALLBACK(dropInitialFocus), nullptr);
    }
    dialog.askLabelColors();
    if (!dialog.ended()) {
        runModalDialog(dialog.window());
    }
    closeDialogAndDropInput(dialog.window());
    return dialog.ended() ? dialog.result() : -1;
}
