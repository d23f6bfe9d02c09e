#include "shell/options_template.h"

#include <iterator>

namespace {

// In tab order; positions and sizes in dialog units.
constexpr DialogControl optionsControls[] = {
    {idChangeColor, ControlKind::PushButton, "Change pixel color", 6, 6, 162, 18},
    {idColorCaption, ControlKind::Label, "Current pixel color:", 6, 60, 72, 8},
    {0, ControlKind::Label, "Register delay:", 6, 30, 54, 12},
    {idDelaySlider, ControlKind::Slider, nullptr, 66, 30, 102, 12},
    {0, ControlKind::Label, "Timing:", 6, 76, 72, 8},
    {idTiming, ControlKind::ComboBox, nullptr, 84, 74, 84, 14},
    {0, ControlKind::Label, "Instructions per frame:", 6, 94, 78, 8},
    {idInstructionsValue, ControlKind::SpinBox, nullptr, 84, 92, 40, 14},
    {idInstructionsAutomatic, ControlKind::CheckBox, "Automatic", 128, 92, 40, 14},
    {0, ControlKind::Label, "Profile:", 6, 112, 72, 8},
    {idProfile, ControlKind::ComboBox, nullptr, 84, 110, 84, 14},
    {0, ControlKind::Label, "Fallback profile:", 6, 130, 72, 8},
    {idFallbackProfile, ControlKind::ComboBox, nullptr, 84, 128, 84, 14},
    {idKeepFlags, ControlKind::CheckBox, "Keep each rom's flag registers", 6, 146, 162, 14},
    {idOk, ControlKind::PushButton, "OK", 6, 166, 60, 18},
    {idCancel, ControlKind::PushButton, "Cancel", 72, 166, 60, 18},
    {0, ControlKind::Label, "Current register delay:", 6, 48, 84, 8},
    {idDelayValue, ControlKind::Label, "", 84, 48, 84, 8},
    {idColorPreview, ControlKind::Label, "Testing color", 84, 60, 84, 8},
};

} // namespace

const DialogTemplate optionsDialogTemplate = {"Options", 172, 190, optionsControls,
                                              std::size(optionsControls)};
