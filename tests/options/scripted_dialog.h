#pragma once

#include "platform/dialogs/template_dialog.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The dialog layer played by a script: it keeps what the procedure sets, clamps the slider as
// the real control does, records the boxes and colour requests, and plays the user's part.
class ScriptedDialog final : public DialogWindow {
  public:
    explicit ScriptedDialog(DialogProcedure procedure) : procedure(procedure) {}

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

    std::map<int, std::string> texts;
    int sliderLow = 0;
    int sliderHigh = 100; // a trackbar's range before it is set
    int sliderAt = 0;
    std::optional<int> endResult;
    int redraws = 0;
    std::vector<Box> boxes;
    std::vector<ColorRequest> colorRequests;

    void setControlText(int control, const char* text) override;
    void setSliderRange(int control, int low, int high) override;
    void setSliderPosition(int control, int position) override;
    int sliderPosition(int control) override;
    void endDialog(int result) override;
    void redraw() override;
    void messageBox(const char* text, const char* caption, BoxIcon icon) override;
    bool chooseColor(std::uint32_t* rgb, std::uint32_t custom[16]) override;

  private:
    bool send(DialogEvent event, int control);
    DialogProcedure procedure;
};
