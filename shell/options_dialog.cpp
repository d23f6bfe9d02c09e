#include "shell/options_dialog.h"

#include "core/settings.h"
#include "shell/color_ref.h"
#include "shell/options_template.h"
#include "shell/settings_store.h"

#include <cstdio>

std::uint32_t customColors[16] = {noCustomColor, noCustomColor, noCustomColor, noCustomColor,
                                  noCustomColor, noCustomColor, noCustomColor, noCustomColor,
                                  noCustomColor, noCustomColor, noCustomColor, noCustomColor,
                                  noCustomColor, noCustomColor, noCustomColor, noCustomColor};

namespace {

constexpr int sliderLow = 0;
constexpr int sliderHigh = 40;

void showDelay(DialogWindow& dialog, std::int32_t delay) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", static_cast<int>(delay));
    dialog.setControlText(idDelayValue, text);
}

void changePixelColor(DialogWindow& dialog) {
    std::uint32_t rgb = toColorRef(settings.pixelColor);
    if (dialog.chooseColor(&rgb, customColors)) {
        settings.pixelColor = fromColorRef(rgb);
        dialog.redraw();
    }
}

bool onCommand(DialogWindow& dialog, int control) {
    switch (control) {
    case idChangeColor:
        changePixelColor(dialog);
        return false;
    case idOk: {
        const int position = dialog.sliderPosition(idDelaySlider);
        saveSettings(position, dialog);
        settings.registerDelay = position;
        dialog.endDialog(idOk);
        return true;
    }
    case idCancel:
        dialog.endDialog(idCancel);
        return true;
    default:
        return false;
    }
}

} // namespace

bool optionsDialogProc(DialogWindow& dialog, DialogMessage& message) {
    switch (message.event) {
    case DialogEvent::Init:
        dialog.setSliderRange(idDelaySlider, sliderLow, sliderHigh);
        dialog.setSliderPosition(idDelaySlider, settings.registerDelay);
        showDelay(dialog, settings.registerDelay);
        return false;
    case DialogEvent::Command:
        return onCommand(dialog, message.control);
    case DialogEvent::SliderMoved:
        showDelay(dialog, dialog.sliderPosition(idDelaySlider));
        return false;
    case DialogEvent::ControlColor:
        if (message.control != idColorPreview) {
            return false;
        }
        message.textColor = toColorRef(settings.pixelColor);
        return true;
    case DialogEvent::Close:
        dialog.endDialog(idCancel);
        return true;
    }
    return false;
}

void showOptionsDialog() {
    runTemplateDialog(optionsDialogTemplate, optionsDialogProc);
}
