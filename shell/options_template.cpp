#include "shell/options_template.h"

#include <iterator>

namespace {

// In tab order; positions and sizes in dialog units.
constexpr DialogControl optionsControls[] = {
    {idChangeColor, ControlKind::PushButton, "Change pixel color", 6, 6, 162, 18},
    {idColorCaption, ControlKind::Label, "Current pixel color:", 6, 60, 72, 8},
    {0, ControlKind::Label, "Register delay:", 6, 30, 54, 12},
    {idDelaySlider, ControlKind::Slider, nullptr, 66, 30, 102, 12},
    {idOk, ControlKind::PushButton, "OK", 6, 78, 60, 18},
    {idCancel, ControlKind::PushButton, "Cancel", 72, 78, 60, 18},
    {0, ControlKind::Label, "Current register delay:", 6, 48, 84, 8},
    {idDelayValue, ControlKind::Label, "", 84, 48, 84, 8},
    {idColorPreview, ControlKind::Label, "Testing color", 84, 60, 84, 8},
};

} // namespace

const DialogTemplate optionsDialogTemplate = {"Options", 172, 102, optionsControls,
                                              std::size(optionsControls)};
