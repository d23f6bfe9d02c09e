#pragma once

#include "platform/dialogs/dialogs.h"

#include <cstddef>
#include <cstdint>

// A modal dialog laid out from a constant template and driven by a dialog procedure, the way a
// resource dialog is: the layer creates the controls, tells the procedure what happened to them
// one message at a time, and offers it the few operations it needs. The procedure sees only
// DialogWindow, so it runs as well against a scripted double as against the GTK dialog.

enum class ControlKind {
    PushButton,
    Label,
    Slider,
    CheckBox, // a box with its text beside it; a click toggles it and is a Command
    ComboBox, // a drop-down list of texts, one of them picked
    SpinBox,  // a whole number typed in or stepped, kept within its range
};

// Positions and sizes are dialog units, as a resource dialog gives them: a quarter of the
// dialog font's average character width across, an eighth of its height down. The GTK layer
// lays the dialog out as GTK's own dialogs are, in the desktop's font: the controls whose tops
// share a line stand on one line of a grid, label and control 6 pixels apart, 12 pixels around
// the whole; a last line of push buttons alone becomes the row of buttons at the foot, in
// GTK's order (the template's first button, the affirmative one, on the right). A slider is as
// wide as the template makes it. Tab keeps the template's order.
struct DialogControl {
    int id; // 0 for a label that is never addressed
    ControlKind kind;
    const char* text;
    int x, y, width, height;
};

struct DialogTemplate {
    const char* caption;
    int width, height;
    const DialogControl* controls; // in tab order
    std::size_t controlCount;
};

enum class DialogEvent {
    Init,         // the controls exist, not yet on the screen; true gives the first one the focus
    Command,      // a push button was clicked (with the mouse, or Enter or Space on it)
    SliderMoved,  // the user moved a slider
    ControlColor, // a label is about to be drawn; the procedure may give its text colour
    Close,        // the close box of the dialog's frame
};

struct DialogMessage {
    DialogEvent event;
    int control = 0;             // Command, SliderMoved, ControlColor: the control's id
    std::uint32_t textColor = 0; // ControlColor: 0x00BBGGRR, used when the procedure returns true
};

class DialogWindow {
  public:
    virtual void setControlText(int control, const char* text) = 0;
    virtual void setSliderRange(int control, int low, int high) = 0;
    // The slider shows a position outside its range at the nearer end, and reports it so.
    // Setting the range or the position is not a move: no SliderMoved follows.
    virtual void setSliderPosition(int control, int position) = 0;
    virtual int sliderPosition(int control) = 0;
    // Ends the dialog once the current message has been handled; `result` is runTemplateDialog's.
    virtual void endDialog(int result) = 0;
    // Draws the whole dialog again; every label asks for its colour anew.
    virtual void redraw() = 0;
    virtual void setChecked(int control, bool checked) = 0;
    virtual bool isChecked(int control) = 0;
    // Appends a text to a combo box's list. Setting the selection is not a choice of the user.
    virtual void addComboItem(int control, const char* text) = 0;
    virtual void setComboSelection(int control, int index) = 0;
    virtual int comboSelection(int control) = 0; // -1 when none is picked
    // A spin box shows a value outside its range at the nearer end, and reports it so.
    virtual void setSpinRange(int control, int low, int high) = 0;
    virtual void setSpinValue(int control, int value) = 0;
    // The value as typed so far, kept within the range.
    virtual int spinValue(int control) = 0;
    // A disabled control is shown greyed and takes neither clicks nor the focus.
    virtual void enableControl(int control, bool enabled) = 0;
    // A modal message box over this dialog; the text also goes to stderr.
    virtual void messageBox(const char* text, const char* caption, BoxIcon icon) = 0;
    // The colour chooser over this dialog (see chooseColor in dialogs.h).
    virtual bool chooseColor(std::uint32_t* rgb, std::uint32_t custom[16]) = 0;

  protected:
    ~DialogWindow() = default;
};

// Returns true when it handled the message; for ControlColor, when it set textColor. `context`
// is what the caller of runTemplateDialog gave with it.
using DialogProcedure = bool (*)(DialogWindow& dialog, DialogMessage& message, void* context);

// The size of a dialog's font that dialog units are measured in: the average width of its
// letters and its line height, in pixels. Windows' 8-point "MS Shell Dlg" at 96 dpi is 6 x 13.
struct DialogBaseUnits {
    int x;
    int y;
};

// Pixels of `units` dialog units, rounded to the nearest pixel.
constexpr int dialogUnitsToPixelsX(int units, DialogBaseUnits base) {
    return (units * base.x + 2) / 4;
}
constexpr int dialogUnitsToPixelsY(int units, DialogBaseUnits base) {
    return (units * base.y + 4) / 8;
}

// Runs the dialog modally over mainWindow, centred on it, until the procedure calls endDialog,
// and returns that result. Returns -1 when the main window was closed meanwhile, and, after a
// message box that says so, when the dialog cannot open (no display for GTK).
int runTemplateDialog(const DialogTemplate& layout, DialogProcedure procedure, void* context);
