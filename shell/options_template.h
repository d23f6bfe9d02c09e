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
    idChangeBackground = 1040,
    idChangePlane2 = 1041,
    idChangeBothPlanes = 1042,
    idUseRomColors = 1043,
};

extern const DialogTemplate optionsDialogTemplate;
