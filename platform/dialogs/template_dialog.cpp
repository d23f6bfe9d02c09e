/*
 * Builds a GTK dialog from a constant template and runs it modally, with a plain function deciding
 * what happens. Widgets are made first, one Control per template entry, then arranged by the lines
 * found in the template's coordinates. GTK signals arrive with a Control or the dialog as their
 * data and go out as messages to the procedure, which answers through the DialogWindow operations,
 * often while a message is still being handled. hasEnded and endResult carry the outcome past the
 * modal loop to runTemplateDialog.
 */
#include "platform/dialogs/template_dialog.h"

#include "platform/dialogs/after_dialog.h"
#include "platform/gtk/modal.h"

#include <algorithm>
#include <cstdio>
#include <gtk/gtk.h>
#include <string>
#include <vector>

namespace {

// The response that tells gtk_dialog_run that the procedure ended the dialog; the procedure's
// own result is kept beside it.
constexpr int endedResponse = 1;

class GtkTemplateDialog;

// Ties a template entry to its widget. Its address is the user data of the widget's signals, so an
// element must not move once createWidget has run on it.
struct Control {
    GtkTemplateDialog* owner;
    const DialogControl* layout;
    GtkWidget* widget;
};

class GtkTemplateDialog final : public DialogWindow {
  public:
    GtkTemplateDialog(const DialogTemplate& layout, DialogProcedure procedure, void* context);

    GtkWidget* window() const { return dialog; }
    bool ended() const { return hasEnded; }
    int result() const { return endResult; }
    // The message is a copy, so what the procedure writes into it is lost here; askLabelColors
    // calls the procedure itself because it needs textColor back.
    bool deliver(DialogMessage message) { return procedure(*this, message, context); }
    void askLabelColors();
    // Moves the keyboard focus to the next control that takes it, in template order.
    void moveFocus(bool backwards);

    void setControlText(int control, const char* text) override;
    void setSliderRange(int control, int low, int high) override;
    void setSliderPosition(int control, int position) override;
    int sliderPosition(int control) override;
    void setChecked(int control, bool checked) override;
    bool isChecked(int control) override;
    void addComboItem(int control, const char* text) override;
    void setComboSelection(int control, int index) override;
    int comboSelection(int control) override;
    void setSpinRange(int control, int low, int high) override;
    void setSpinValue(int control, int value) override;
    int spinValue(int control) override;
    void enableControl(int control, bool enabled) override;
    void endDialog(int result) override;
    void redraw() override;
    void messageBox(const char* text, const char* caption, BoxIcon icon) override;
    bool chooseColor(std::uint32_t* rgb, std::uint32_t custom[16]) override;

  private:
    GtkWidget* createWidget(Control& control);
    GtkWidget* widgetOf(const DialogControl* layout) const;
    Control* find(int id, ControlKind kind);
    void setSliderQuietly(Control& slider, double low, double high, double value);

    GtkWidget* dialog;
    DialogProcedure procedure;
    void* context;
    // Kept in template order, which moveFocus relies on for Tab.
    std::vector<Control> controls;
    bool hasEnded = false;
    int endResult = -1;
};

void onClicked(GtkButton*, gpointer data) {
    auto* control = static_cast<Control*>(data);
    control->owner->deliver({DialogEvent::Command, control->layout->id});
}

// A click and gtk_toggle_button_set_active both raise "toggled"; setChecked blocks this handler so
// that only the former becomes a Command.
void onToggled(GtkToggleButton*, gpointer data) {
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
    // A width of 330 pixels gives 330 / 26 = 12, then (12 + 1) / 2 = 6; the added 1 rounds an odd
    // average up, so 13 becomes 7.
    return DialogBaseUnits{(width / 26 + 1) / 2, height};
}

// GNOME's spacing: 12 pixels around a group and between a group and the buttons, 6 between a
// label and its control, between the lines of a group and between two buttons.
constexpr int groupSpacing = 12;
constexpr int controlSpacing = 6;

// The template's controls, one line of the dialog after another, each line in its template's
// order from left to right. A line is the controls whose tops lie above the lowest bottom of
// the line so far.
std::vector<std::vector<const DialogControl*>> linesOf(const DialogTemplate& layout) {
    std::vector<const DialogControl*> byTop;
    for (std::size_t i = 0; i < layout.controlCount; ++i) {
        byTop.push_back(&layout.controls[i]);
    }
    // Stable, so that controls with the same top stay in template order.
    std::stable_sort(byTop.begin(), byTop.end(),
                     [](const DialogControl* a, const DialogControl* b) { return a->y < b->y; });
    std::vector<std::vector<const DialogControl*>> lines;
    int lineBottom = 0;
    for (const DialogControl* control : byTop) {
        // With a slider at y 5, height 14, the line's bottom is 19: a label at y 7 joins it, while
        // a control at y 19 or below starts the next line.
        if (lines.empty() || control->y >= lineBottom) {
            lines.emplace_back();
            lineBottom = 0;
        }
        lines.back().push_back(control);
        lineBottom = std::max(lineBottom, control->y + control->height);
    }
    for (auto& line : lines) {
        // Until here a line is ordered by top, so a label at y 7 would follow the slider at y 5
        // that it stands to the left of.
        std::stable_sort(
            line.begin(), line.end(),
            [](const DialogControl* a, const DialogControl* b) { return a->x < b->x; });
    }
    return lines;
}

bool onlyPushButtons(const std::vector<const DialogControl*>& line) {
    return std::all_of(line.begin(), line.end(), [](const DialogControl* control) {
        return control->kind == ControlKind::PushButton;
    });
}

// Tab and Shift+Tab follow the template's order, whatever the layout shows first: the buttons
// stand in GTK's order, the affirmative one last.
gboolean onTabKey(GtkWidget*, GdkEventKey* event, gpointer data) {
    const bool tab = event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_KP_Tab;
    const bool backTab = event->keyval == GDK_KEY_ISO_Left_Tab;
    // Tab with Ctrl or Alt is left to GTK's own handling.
    if ((!tab && !backTab) || (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0) {
        return FALSE;
    }
    // Shift+Tab may arrive as ISO_Left_Tab or as Tab with the Shift bit set; both go backwards.
    static_cast<GtkTemplateDialog*>(data)->moveFocus(backTab ||
                                                     (event->state & GDK_SHIFT_MASK) != 0);
    // Stops the event here, or GTK would move the focus a second time.
    return TRUE;
}

// The controls keep pointers into layout.controls, so that array must outlive this object. Nothing
// is delivered to the procedure from here: it hears of the dialog first through Init.
GtkTemplateDialog::GtkTemplateDialog(const DialogTemplate& layout, DialogProcedure procedure,
                                     void* context)
    : dialog(gtk_dialog_new()), procedure(procedure), context(context) {
    gtk_window_set_title(GTK_WINDOW(dialog), layout.caption);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    g_signal_connect(dialog, "delete-event", G_CALLBACK(onCloseBox), this);
    g_signal_connect(dialog, "close", G_CALLBACK(onEscape), nullptr);
    // Runs before the window's default handler hands the key to the focused widget, so a spin box
    // or combo box does not get to act on Tab itself.
    g_signal_connect(dialog, "key-press-event", G_CALLBACK(onTabKey), this);
    const DialogBaseUnits base = measureBaseUnits(dialog);

    // Reserved up front: the signal handlers keep pointers to the elements.
    controls.reserve(layout.controlCount);
    for (std::size_t i = 0; i < layout.controlCount; ++i) {
        // Stored with no widget first, because createWidget connects signals with the element's
        // final address.
        Control& control = controls.emplace_back(Control{this, &layout.controls[i], nullptr});
        control.widget = createWidget(control);
        if (control.layout->id != 0) {
            gtk_widget_set_name(control.widget, std::to_string(control.layout->id).c_str());
        }
        if (control.layout->kind == ControlKind::Slider) {
            // A slider 100 units wide with a base of 7 gets (700 + 2) / 4 = 175 pixels; -1 leaves
            // the height to GTK.
            gtk_widget_set_size_request(control.widget,
                                        dialogUnitsToPixelsX(control.layout->width, base), -1);
        }
    }

    GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    // Borders and spacing are cleared on the content area and its parent, leaving the margins set
    // below as the space around the grid and the buttons.
    gtk_container_set_border_width(GTK_CONTAINER(gtk_widget_get_parent(content)), 0);
    gtk_container_set_border_width(GTK_CONTAINER(content), 0);
    gtk_box_set_spacing(GTK_BOX(content), 0);
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), controlSpacing);
    gtk_grid_set_column_spacing(GTK_GRID(grid), controlSpacing);
    g_object_set(grid, "margin", groupSpacing, nullptr);
    gtk_box_pack_start(GTK_BOX(content), grid, TRUE, TRUE, 0);

    auto lines = linesOf(layout);
    // A last line of buttons alone is the dialog's row of buttons, at its foot on the right.
    std::vector<const DialogControl*> buttons;
    // A dialog whose single line is all buttons keeps them in the grid, which would otherwise be
    // empty.
    if (lines.size() > 1 && onlyPushButtons(lines.back())) {
        buttons = lines.back();
        lines.pop_back();
    }
    // The longest line sets the number of columns; shorter ones stretch their last control over
    // the rest.
    std::size_t columns = 1;
    for (const auto& line : lines) {
        columns = std::max(columns, line.size());
    }
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const auto& line = lines[row];
        for (std::size_t column = 0; column < line.size(); ++column) {
            GtkWidget* widget = widgetOf(line[column]);
            // The last control of a line takes the columns its line leaves free.
            const std::size_t span = column + 1 == line.size() ? columns - column : 1;
            // The first column does not ask for extra width, so labels stay narrow and their
            // controls grow. With three columns, a label and a slider span 1 and 2 and only the
            // slider expands; a check box alone spans all 3 and expands as well.
            gtk_widget_set_hexpand(widget, column > 0 || span == columns);
            gtk_grid_attach(GTK_GRID(grid), widget, static_cast<int>(column), static_cast<int>(row),
                            static_cast<int>(span), 1);
        }
    }
    if (!buttons.empty()) {
        GtkWidget* row = gtk_button_box_new(GTK_ORIENTATION_HORIZONTAL);
        gtk_button_box_set_layout(GTK_BUTTON_BOX(row), GTK_BUTTONBOX_END);
        gtk_box_set_spacing(GTK_BOX(row), controlSpacing);
        // No margin on top: the grid's own lower margin already parts the buttons from it.
        g_object_set(row, "margin", groupSpacing, "margin-top", 0, nullptr);
        // A template lists its buttons as Windows shows them, the affirmative one first; GTK
        // shows them the other way round.
        for (auto each = buttons.rbegin(); each != buttons.rend(); ++each) {
            gtk_box_pack_start(GTK_BOX(row), widgetOf(*each), FALSE, FALSE, 0);
        }
        gtk_box_pack_end(GTK_BOX(content), row, FALSE, FALSE, 0);
    }
    // Shows the contents but not the window, so that Init can still fill the controls, or end the
    // dialog, before anything is on the screen.
    gtk_widget_show_all(content);
}

// Compares addresses, not ids, since several labels may share id 0. The pointers from linesOf and
// those in controls both point into the same template array, so the constructor finds each one.
GtkWidget* GtkTemplateDialog::widgetOf(const DialogControl* layout) const {
    for (const Control& control : controls) {
        if (control.layout == layout) {
            return control.widget;
        }
    }
    return nullptr;
}

void GtkTemplateDialog::moveFocus(bool backwards) {
    std::vector<GtkWidget*> order;
    // Collected anew at each key press, so that a control the procedure has just enabled or
    // disabled is counted correctly.
    for (const Control& control : controls) {
        if (control.layout->kind != ControlKind::Label && gtk_widget_is_sensitive(control.widget)) {
            order.push_back(control.widget);
        }
    }
    if (order.empty()) {
        return;
    }
    // A combo box gives the focus to a button inside it.
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog));
    const auto at = std::find_if(order.begin(), order.end(), [focus](GtkWidget* widget) {
        return focus != nullptr && (focus == widget || gtk_widget_is_ancestor(focus, widget));
    });
    std::size_t next;
    // With no focus yet, or with it on a widget outside the list, Tab goes to the first control
    // and Shift+Tab to the last.
    if (at == order.end()) {
        next = backwards ? order.size() - 1 : 0;
    } else {
        const std::size_t index = static_cast<std::size_t>(at - order.begin());
        // Wraps at both ends. Of 4 controls, going back from index 0 gives (0 + 3) % 4 = 3, and
        // going on from 3 gives 4 % 4 = 0. Adding size - 1 avoids subtracting from an unsigned 0.
        next = backwards ? (index + order.size() - 1) % order.size() : (index + 1) % order.size();
    }
    // Asks GTK to draw the focus mark, so that the user sees where Tab has landed.
    gtk_window_set_focus_visible(GTK_WINDOW(dialog), TRUE);
    gtk_widget_grab_focus(order[next]);
}

// `control` must be the element inside controls, not a copy, as its address goes to the handlers.
// Combo boxes and spin boxes connect none: the procedure learns their values by asking for them.
GtkWidget* GtkTemplateDialog::createWidget(Control& control) {
    switch (control.layout->kind) {
    case ControlKind::PushButton: {
        GtkWidget* button = gtk_button_new_with_label(control.layout->text);
        g_signal_connect(button, "clicked", G_CALLBACK(onClicked), &control);
        return button;
    }
    case ControlKind::Slider: {
        // 0 to 1 is a placeholder range until the procedure calls setSliderRange.
        GtkWidget* slider = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0, 1, 1);
        gtk_scale_set_draw_value(GTK_SCALE(slider), FALSE);
        // Rounds a dragged value to a whole number before it is stored.
        gtk_range_set_round_digits(GTK_RANGE(slider), 0);
        g_signal_connect(slider, "value-changed", G_CALLBACK(onSliderMoved), &control);
        return slider;
    }
    case ControlKind::CheckBox: {
        GtkWidget* box = gtk_check_button_new_with_label(control.layout->text);
        g_signal_connect(box, "toggled", G_CALLBACK(onToggled), &control);
        return box;
    }
    case ControlKind::ComboBox:
        return gtk_combo_box_text_new();
    case ControlKind::SpinBox: {
        GtkWidget* spin = gtk_spin_button_new_with_range(0, 1, 1);
        gtk_spin_button_set_numeric(GTK_SPIN_BUTTON(spin), TRUE);
        gtk_spin_button_set_digits(GTK_SPIN_BUTTON(spin), 0);
        return spin;
    }
    case ControlKind::Label:
        break;
    }
    // The template may leave a label's text null; it then starts empty, for setControlText to
    // fill.
    GtkWidget* label = gtk_label_new(control.layout->text != nullptr ? control.layout->text : "");
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    return label;
}

// Matches id and kind together, so an operation meant for one kind leaves a control of another
// kind alone. The first match in template order wins. The pointer is the one given to the signals,
// which the blocking calls depend on.
Control* GtkTemplateDialog::find(int id, ControlKind kind) {
    for (Control& control : controls) {
        if (control.layout->id == id && control.layout->kind == kind) {
            return &control;
        }
    }
    return nullptr;
}

// Asks the procedure about each label that has an id. It runs before the dialog is shown and again
// at each redraw, and not when GTK itself repaints.
void GtkTemplateDialog::askLabelColors() {
    for (Control& control : controls) {
        if (control.layout->kind != ControlKind::Label || control.layout->id == 0) {
            continue;
        }
        DialogMessage message{DialogEvent::ControlColor, control.layout->id};
        if (!procedure(*this, message, context)) {
            // Removes a colour set by an earlier call, so that the label returns to the theme's
            // own.
            gtk_label_set_attributes(GTK_LABEL(control.widget), nullptr);
            continue;
        }
        PangoAttrList* attributes = pango_attr_list_new();
        const std::uint32_t rgb = message.textColor;
        // Red is the lowest byte. Pango's channels have 16 bits, and 257 stretches a byte over
        // them exactly: 0xFF becomes 0xFFFF and 0x80 becomes 0x8080.
        pango_attr_list_insert(attributes, pango_attr_foreground_new((rgb & 0xFF) * 257,
                                                                     ((rgb >> 8) & 0xFF) * 257,
                                                                     ((rgb >> 16) & 0xFF) * 257));
        gtk_label_set_attributes(GTK_LABEL(control.widget), attributes);
        // The label holds its own reference to the list; this gives up ours.
        pango_attr_list_unref(attributes);
    }
}

// Changes each label and push button with this id, where the other operations based on find stop
// at the first. Other kinds keep their text.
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

// Changes range and value without a SliderMoved. Blocking matches the function and its data, so
// `slider` must be the element that createWidget connected. The range is inside the block too,
// because narrowing it can move the value and raise the signal.
void GtkTemplateDialog::setSliderQuietly(Control& slider, double low, double high, double value) {
    GtkRange* range = GTK_RANGE(slider.widget);
    g_signal_handlers_block_by_func(range, reinterpret_cast<gpointer>(onSliderMoved), &slider);
    gtk_range_set_range(range, low, high);
    // A trackbar pages by a fifth of its range.
    gtk_range_set_increments(range, 1, high - low >= 5 ? (high - low) / 5 : 1);
    // Comes after the range, so that GTK clamps the value to the new ends: 80 in a range of 0 to
    // 50 becomes 50.
    gtk_range_set_value(range, value);
    g_signal_handlers_unblock_by_func(range, reinterpret_cast<gpointer>(onSliderMoved), &slider);
}

// Keeps the current position where the new range allows. Call this before setSliderPosition on a
// new slider: its range is still 0 to 1, so a position of 50 would be held at 1 and stay there
// when the range grows.
void GtkTemplateDialog::setSliderRange(int control, int low, int high) {
    if (Control* slider = find(control, ControlKind::Slider)) {
        setSliderQuietly(*slider, low, high, gtk_range_get_value(GTK_RANGE(slider->widget)));
    }
}

void GtkTemplateDialog::setSliderPosition(int control, int position) {
    if (Control* slider = find(control, ControlKind::Slider)) {
        // The ends are read back from the widget and set again unchanged, so that the one quiet
        // path serves both setters.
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

void GtkTemplateDialog::setChecked(int control, bool checked) {
    if (Control* box = find(control, ControlKind::CheckBox)) {
        GtkToggleButton* toggle = GTK_TOGGLE_BUTTON(box->widget);
        // Without the block the procedure would get a Command for its own change, possibly in the
        // middle of handling another message.
        g_signal_handlers_block_by_func(toggle, reinterpret_cast<gpointer>(onToggled), box);
        gtk_toggle_button_set_active(toggle, checked);
        g_signal_handlers_unblock_by_func(toggle, reinterpret_cast<gpointer>(onToggled), box);
    }
}

bool GtkTemplateDialog::isChecked(int control) {
    Control* box = find(control, ControlKind::CheckBox);
    return box != nullptr && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(box->widget));
}

// Items are numbered from 0 in the order they are added; setComboSelection and comboSelection use
// these numbers.
void GtkTemplateDialog::addComboItem(int control, const char* text) {
    if (Control* combo = find(control, ControlKind::ComboBox)) {
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo->widget), text);
    }
}

// Needs no blocking, as no handler is connected to a combo box. An index of -1 leaves nothing
// picked.
void GtkTemplateDialog::setComboSelection(int control, int index) {
    if (Control* combo = find(control, ControlKind::ComboBox)) {
        gtk_combo_box_set_active(GTK_COMBO_BOX(combo->widget), index);
    }
}

int GtkTemplateDialog::comboSelection(int control) {
    Control* combo = find(control, ControlKind::ComboBox);
    // -1 stands both for no selection and for an id that names no combo box.
    return combo == nullptr ? -1 : gtk_combo_box_get_active(GTK_COMBO_BOX(combo->widget));
}

// As with a slider, set the range before the value, since a new spin box holds only 0 to 1.
void GtkTemplateDialog::setSpinRange(int control, int low, int high) {
    if (Control* spin = find(control, ControlKind::SpinBox)) {
        gtk_spin_button_set_range(GTK_SPIN_BUTTON(spin->widget), low, high);
        // The second step is the page step: 10 for a range such as 0 to 99, 1 for a range such as
        // 1 to 8, where 10 would jump from end to end.
        gtk_spin_button_set_increments(GTK_SPIN_BUTTON(spin->widget), 1, high - low >= 10 ? 10 : 1);
    }
}

void GtkTemplateDialog::setSpinValue(int control, int value) {
    if (Control* spin = find(control, ControlKind::SpinBox)) {
        gtk_spin_button_set_value(GTK_SPIN_BUTTON(spin->widget), value);
    }
}

int GtkTemplateDialog::spinValue(int control) {
    Control* spin = find(control, ControlKind::SpinBox);
    if (spin == nullptr) {
        return 0;
    }
    // A number typed and not yet confirmed with Enter or a move of the focus counts as well.
    gtk_spin_button_update(GTK_SPIN_BUTTON(spin->widget));
    return gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(spin->widget));
}

// Applies to each control with this id, whatever its kind, so a label sharing the id is greyed
// too. moveFocus skips disabled controls.
void GtkTemplateDialog::enableControl(int control, bool enabled) {
    for (Control& each : controls) {
        if (each.layout->id == control) {
            gtk_widget_set_sensitive(each.widget, enabled);
        }
    }
}

// The outcome is stored before the response is sent. During Init no modal loop is running to
// receive that response, and runTemplateDialog then relies on ended() alone to leave the dialog
// unshown.
void GtkTemplateDialog::endDialog(int result) {
    hasEnded = true;
    endResult = result;
    gtk_dialog_response(GTK_DIALOG(dialog), endedResponse);
}

// Calls the procedure again for the labels before it returns, also when the procedure itself
// called redraw. A procedure that called it while answering ControlColor would recurse without
// end.
void GtkTemplateDialog::redraw() {
    askLabelColors();
    gtk_widget_queue_draw(dialog);
}

// The box stands over this dialog, the innermost one running.
void GtkTemplateDialog::messageBox(const char* text, const char* caption, BoxIcon icon) {
    ::messageBox(true, text, caption, icon);
}

bool GtkTemplateDialog::chooseColor(std::uint32_t* rgb, std::uint32_t custom[16]) {
    // The leading :: selects the free function; without it the method would call itself.
    return ::chooseColor(rgb, custom);
}

} // namespace

int runTemplateDialog(const DialogTemplate& layout, DialogProcedure procedure, void* context) {
    // Checked before the dialog object is made, since its constructor already creates widgets.
    if (!gtkReady()) {
        char text[160];
        // Cuts the text to 159 characters and its terminating zero if the caption is long.
        std::snprintf(text, sizeof text,
                      "The %s dialog cannot open: GTK found no display to show it on.",
                      layout.caption);
        ::messageBox(true, text, "Tavik", BoxIcon::Error);
        return -1;
    }
    GtkTemplateDialog dialog(layout, procedure, context);
    if (!dialog.deliver({DialogEvent::Init})) {
        // Connected to run after GTK's own show handling, as clearing the focus before that would
        // be undone by it.
        g_signal_connect_after(dialog.window(), "show", G_CALLBACK(dropInitialFocus), nullptr);
    }
    // Follows Init, so that the procedure can prepare the state its colours depend on.
    dialog.askLabelColors();
    if (!dialog.ended()) {
        runModalDialog(dialog.window());
    }
    // Reached whether or not the dialog was shown, and while the object that the signal handlers
    // point to still exists.
    finishDialog(dialog.window());
    // The loop can also return without endDialog having been called; -1 reports that, so a
    // procedure needing to tell the cases apart should end with another value.
    return dialog.ended() ? dialog.result() : -1;
}
