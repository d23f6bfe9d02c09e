/*
 * Lays out the Options dialog as one constant table, a row for each control with its id, kind,
 * text, position and size. Labels that the procedure never addresses have id 0, and controls whose
 * content it sets while running have no text or an empty one. The table's order need not follow
 * the picture: the delay's value comes after Cancel but sits higher up, at 48.
 */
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
    {0, ControlKind::Label, "Instructions per frame:", 6, 90, 78, 8},
    {idInstructionsValue, ControlKind::SpinBox, nullptr, 84, 88, 40, 14},
    {idInstructionsAutomatic, ControlKind::CheckBox, "Automatic", 128, 88, 40, 14},
    {0, ControlKind::Label, "Profile:", 6, 104, 72, 8},
    {idProfile, ControlKind::ComboBox, nullptr, 84, 102, 84, 14},
    {0, ControlKind::Label, "Fallback profile:", 6, 118, 72, 8},
    {idFallbackProfile, ControlKind::ComboBox, nullptr, 84, 116, 84, 14},
    {0, ControlKind::Label, "Volume:", 6, 130, 54, 12},
    {idVolumeSlider, ControlKind::Slider, nullptr, 66, 130, 74, 12},
    {idVolumeValue, ControlKind::Label, "", 144, 130, 24, 12},
    {idWholeNumberScaling, ControlKind::CheckBox, "Whole-number scaling", 6, 142, 162, 12},
    {idKeepFlags, ControlKind::CheckBox, "Keep each rom's flag registers", 6, 154, 162, 12},
    {idFaultToMenu, ControlKind::CheckBox, "After a fault: return to the menu", 6, 166, 162, 12},
    {idOk, ControlKind::PushButton, "OK", 6, 180, 60, 18},
    {idCancel, ControlKind::PushButton, "Cancel", 72, 180, 60, 18},
    {0, ControlKind::Label, "Current register delay:", 6, 48, 84, 8},
    {idDelayValue, ControlKind::Label, "", 84, 48, 84, 8},
    {idColorPreview, ControlKind::Label, "Testing color", 84, 60, 84, 8},
};

} // namespace

// The size has to enclose the controls: the widest end at 6 + 162 = 168 of 172, and the buttons at
// 180 + 18 = 198 of 202. A row added below them needs a greater height, while the count follows
// the table by itself.
const DialogTemplate optionsDialogTemplate = {"Options", 172, 202, optionsControls,
                                              std::size(optionsControls)};
