/*
 * Lays out the Options dialog as a table, one row per control: id, kind, text, then left, top,
 * width and height. Id 0 marks captions that the dialog's procedure never addresses. Lists,
 * sliders and the number box have no text here, and the two value labels start empty, because the
 * procedure fills them when the dialog opens. Row order is not screen order: the last three rows
 * sit near the top of the dialog, so a control is moved by its numbers and not by its place in the
 * table.
 */
#include "shell/settings/options_template.h"

#include <iterator>

namespace {

// In tab order; positions and sizes in dialog units.
constexpr DialogControl optionsControls[] = {
    {idChangeColor, ControlKind::PushButton, "Change pixel color", 6, 6, 162, 18},
    {idColorCaption, ControlKind::Label, "Current pixel color:", 6, 60, 72, 8},
    {0, ControlKind::Label, "Register delay:", 6, 30, 54, 12},
    {idDelaySlider, ControlKind::Slider, nullptr, 66, 30, 102, 12},
    {idChangeBackground, ControlKind::PushButton, "Background color", 6, 72, 52, 18},
    {idChangePlane2, ControlKind::PushButton, "Plane 2 color", 61, 72, 52, 18},
    {idChangeBothPlanes, ControlKind::PushButton, "Both planes color", 116, 72, 52, 18},
    {idUseRomColors, ControlKind::CheckBox, "Use the rom's colours", 6, 94, 162, 14},
    {0, ControlKind::Label, "Timing:", 6, 116, 72, 8},
    {idTiming, ControlKind::ComboBox, nullptr, 84, 114, 84, 14},
    {0, ControlKind::Label, "Instructions per frame:", 6, 130, 78, 8},
    {idInstructionsValue, ControlKind::SpinBox, nullptr, 84, 128, 40, 14},
    {idInstructionsAutomatic, ControlKind::CheckBox, "Automatic", 128, 128, 40, 14},
    {0, ControlKind::Label, "Profile:", 6, 144, 72, 8},
    {idProfile, ControlKind::ComboBox, nullptr, 84, 142, 84, 14},
    {0, ControlKind::Label, "Fallback profile:", 6, 158, 72, 8},
    {idFallbackProfile, ControlKind::ComboBox, nullptr, 84, 156, 84, 14},
    {0, ControlKind::Label, "Volume:", 6, 170, 54, 12},
    {idVolumeSlider, ControlKind::Slider, nullptr, 66, 170, 74, 12},
    {idVolumeValue, ControlKind::Label, "", 144, 170, 24, 12},
    {idWholeNumberScaling, ControlKind::CheckBox, "Whole-number scaling", 6, 182, 162, 12},
    {idKeepFlags, ControlKind::CheckBox, "Keep each rom's flag registers", 6, 194, 162, 12},
    {idFaultToMenu, ControlKind::CheckBox, "After a fault: return to the menu", 6, 206, 162, 12},
    {0, ControlKind::Label, "Reduce flicker:", 6, 220, 72, 8},
    {idReduceFlicker, ControlKind::ComboBox, nullptr, 84, 218, 84, 14},
    {idShowBuzzer, ControlKind::CheckBox, "Show the rom's buzzer colour", 6, 234, 162, 12},
    {0, ControlKind::Label, "Settings for:", 6, 250, 72, 8},
    {idScope, ControlKind::ComboBox, nullptr, 84, 248, 84, 14},
    {idUseDatabaseSettings, ControlKind::PushButton, "Use the database's settings for this rom", 6,
     264, 162, 18},
    {idOk, ControlKind::PushButton, "OK", 6, 288, 60, 18},
    {idCancel, ControlKind::PushButton, "Cancel", 72, 288, 60, 18},
    {0, ControlKind::Label, "Current register delay:", 6, 48, 84, 8},
    {idDelayValue, ControlKind::Label, "", 84, 48, 84, 8},
    {idColorPreview, ControlKind::Label, "Testing color", 84, 60, 84, 8},
};

} // namespace

// The size must cover the outermost controls: the buttons end at 288 + 18 = 306 of 310 and the
// widest rows at 6 + 162 = 168 of 172. The count follows the table by itself, the height does not.
// The header's extern declaration gives this const object external linkage.
const DialogTemplate optionsDialogTemplate = {"Options", 172, 310, optionsControls,
                                              std::size(optionsControls)};
