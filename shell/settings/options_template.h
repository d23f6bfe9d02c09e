/*
 * Ties the layout table to the dialog's procedure, which both name a control by the same id. Each
 * id must be distinct, and not 0, which the table gives to plain captions. The enum is unscoped so
 * that ids convert to int unasked.
 */
#pragma once

#include "platform/dialogs/template_dialog.h"

// The Options dialog's layout (resource 144) and the ids of the controls its procedure uses.

enum OptionsControl : int {
    idOk = 1021,
    idChangeColor = 1028,
    idDelaySlider = 1029,
    idCancel = 1031,
    idDelayValue = 1032,
    idColorPreview = 1033,
    idColorCaption = 1034,
    idTiming = 1035,
    idInstructionsValue = 1036,
    idInstructionsAutomatic = 1037,
    idProfile = 1038,
    idFallbackProfile = 1039,
    idVolumeSlider = 1040,
    idVolumeValue = 1041,
    idWholeNumberScaling = 1042,
    idKeepFlags = 1043,
    idChangeBackground = 1044,
    idChangePlane2 = 1045,
    idChangeBothPlanes = 1046,
    idUseRomColors = 1047,
    idFaultToMenu = 1048,
    idReduceFlicker = 1049,
    idShowBuzzer = 1050,
    idScope = 1051,
    idUseDatabaseSettings = 1052,
};

extern const DialogTemplate optionsDialogTemplate;
