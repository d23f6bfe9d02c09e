#pragma once

#include "platform/dialogs/template_dialog.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The dialog layer played by a script: it keeps what the procedure sets, clamps the slider as
// the real control does, records the boxes and colour requests, and plays the user's part.
class ScriptedDialog final : public DialogWindow {
  public:
    ScriptedDialog(DialogProcedure procedure, void* context)
        : procedure(procedure), context(context) {}

    // What the user does.
    bool open();
    bool click(int control);
    void moveSlider(int control, int position);
    bool closeBox();
    // What a label is drawn in: its colour, or nothing when the procedure leaves the default.
    std::optional<std::uint32_t> labelColor(int control);

    // What the chooser will answer the next time it opens: a colour, or nothing for Cancel.
    std::optional<std::uint32_t> nextChoice;

    struct Box {
        std::string text;
        std::string caption;
        BoxIcon icon;
    };
    struct ColorRequest {
        std::uint32_t start;
        std::uint32_t* custom;
    };

    // The user picks an entry of a combo box, types a number into a spin box (kept within its
    // range, as the control keeps it), or clicks a check box, which toggles it.
    void pick(int control, int index) { combos[control].selection = index; }
    void typeNumber(int control, int value);
    bool clickCheckBox(int control);

    struct Combo {
        std::vector<std::string> items;
        int selection = -1;
    };
    // A spin box's or a slider's range and value, which the control keeps within the range.
    struct Range {
        int low = 0;
        int high = 100; // a control's range before it is set
        int value = 0;
        void set(int to) { value = std::clamp(to, low, high); }
        void setRange(int newLow, int newHigh) {
            low = newLow;
            high = newHigh;
            set(value);
        }
    };

    std::map<int, std::string> texts;
    std::map<int, Combo> combos;
    std::map<int, Range> spins;
    std::map<int, bool> checks;
    std::map<int, bool> enabled; // every control is enabled until it is disabled
    std::map<int, Range> sliders;
    std::optional<int> endResult;
    int redraws = 0;
    std::vector<Box> boxes;
    std::vector<ColorRequest> colorRequests;

    void setControlText(int control, const char* text) override;
    void setSliderRange(int control, int low, int high) override;
    void setSliderPosition(int control, int position) override;
    int sliderPosition(int control) override;
    void setChecked(int control, bool checked) override { checks[control] = checked; }
    bool isChecked(int control) override { return checks[control]; }
    void addComboItem(int control, const char* text) override;
    void setComboSelection(int control, int index) override;
    int comboSelection(int control) override { return combos[control].selection; }
    void setSpinRange(int control, int low, int high) override;
    void setSpinValue(int control, int value) override;
    int spinValue(int control) override { return spins[control].value; }
    void enableControl(int control, bool on) override { enabled[control] = on; }
    bool isEnabled(int control) const;
    void endDialog(int result) override;
    void redraw() override;
    void messageBox(const char* text, const char* caption, BoxIcon icon) override;
    bool chooseColor(std::uint32_t* rgb, std::uint32_t custom[16]) override;

  private:
    bool send(DialogEvent event, int control);
    DialogProcedure procedure;
    void* context;
};
