/*
 * Fills the Options dialog from the settings in effect and hands the user's choices back. Init
 * loads the controls, Command events go to onCommand, and OK reads each control again, passes its
 * value to the part of the program that owns it and then calls saveSettings. Colours are the
 * exception: they change in program.settings as soon as they are picked, so Cancel does not bring
 * the old ones back. The sliderMoved flag links the events: Init clears it, a move of the delay
 * slider sets it and OK reads it.
 */
#include "shell/options_dialog.h"

#include "platform/graphics/scaling.h"
#include "platform/sound/volume.h"
#include "presentation/critical_message.h"
#include "presentation/steady_frames.h"
#include "shell/color_ref.h"
#include "shell/options_template.h"
#include "shell/play_settings.h"
#include "shell/program.h"
#include "shell/settings_store.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

// All 16 slots are written out because C++ would set any left out of the list to 0 instead of
// noCustomColor.
std::uint32_t customColors[16] = {noCustomColor, noCustomColor, noCustomColor, noCustomColor,
                                  noCustomColor, noCustomColor, noCustomColor, noCustomColor,
                                  noCustomColor, noCustomColor, noCustomColor, noCustomColor,
                                  noCustomColor, noCustomColor, noCustomColor, noCustomColor};

namespace {

// These limit the slider alone, not the delay: program.settings.registerDelay may lie outside
// them, so a slider position cannot stand for the delay unless the user moved it.
constexpr int sliderLow = 0;
constexpr int sliderHigh = 40;

// Whether the user moved the slider since the dialog opened: a delay outside the slider's
// range, set by hand, is kept unless the slider was moved.
bool sliderMoved = false;

// The longest 32-bit value, -2147483648, takes 11 characters and the ending zero, so 16 are
// enough.
void showDelay(DialogWindow& dialog, std::int32_t delay) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", static_cast<int>(delay));
    dialog.setControlText(idDelayValue, text);
}

void showVolume(DialogWindow& dialog, int percent) {
    dialog.setControlText(idVolumeValue, (std::to_string(percent) + " %").c_str());
}

// A colour chosen takes effect at once; only OK stores it.
void changeColor(DialogWindow& dialog, std::uint32_t& color) {
    // The chooser works on a copy in its own byte order, so a cancelled choice leaves the setting
    // untouched.
    std::uint32_t rgb = toColorRef(color);
    if (dialog.chooseColor(&rgb, customColors)) {
        color = fromColorRef(rgb);
        dialog.redraw();
    }
}

// Reduce flicker's list, in the order of FlickerReduction.
constexpr const char* flickerReductionTexts[] = {"Off", "Hold one frame", "Fade"};

// The list index is cast straight to the enum, so the texts and FlickerReduction must keep the
// same order. No selection (a negative index) and an index past the list both count as off.
FlickerReduction chosenFlickerReduction(DialogWindow& dialog) {
    const int chosen = dialog.comboSelection(idReduceFlicker);
    return chosen > 0 && chosen < static_cast<int>(std::size(flickerReductionTexts))
               ? static_cast<FlickerReduction>(chosen)
               : FlickerReduction::off;
}

// The timing list in the order of `timingChoices`, the others in the order of their enums: the
// profile list starts with Automatic, the fallback list has no Automatic; Reduce flicker's in
// the order of its enum.
void fillLists(DialogWindow& dialog) {
    for (TimingChoice timing : timingChoices) {
        dialog.addComboItem(idTiming, std::string(timingText(timing)).c_str());
    }
    for (const char* reduction : flickerReductionTexts) {
        dialog.addComboItem(idReduceFlicker, reduction);
    }
    // Automatic goes into the profile list alone, which puts each profile one place later there
    // than in the fallback list: profiles[2] is item 3 of the one and item 2 of the other.
    dialog.addComboItem(idProfile, std::string(automaticText).c_str());
    for (const ProfileInfo& info : profiles) {
        const std::string name(info.displayName);
        dialog.addComboItem(idProfile, name.c_str());
        dialog.addComboItem(idFallbackProfile, name.c_str());
    }
}

// A timing that is not in timingChoices gives the list's length, an index that no item has.
int timingIndex(TimingChoice timing) {
    const auto* found = std::find(std::begin(timingChoices), std::end(timingChoices), timing);
    return static_cast<int>(found - std::begin(timingChoices));
}

// What is in effect for this run, the command line's choices included.
void showPlaySettings(DialogWindow& dialog) {
    const PlaySettings shown = effectivePlaySettings();
    dialog.setComboSelection(idTiming, timingIndex(shown.timing));
    // The enum's value serves as the list index, so Profile and `profiles` must keep the same
    // order; the 1 makes room for Automatic at 0.
    dialog.setComboSelection(
        idProfile, shown.profile.automatic ? 0 : 1 + static_cast<int>(shown.profile.profile));
    dialog.setComboSelection(idFallbackProfile, static_cast<int>(shown.fallbackProfile));
    dialog.setSpinRange(idInstructionsValue, minInstructionsPerFrame, maxInstructionsPerFrame);
    // Automatic offers, for a start, what the profile runs by itself.
    const Profile usual = shown.profile.automatic ? shown.fallbackProfile : shown.profile.profile;
    dialog.setSpinValue(idInstructionsValue,
                        shown.instructionsPerFrame.value_or(profileInfo(usual).defaultTickrate));
    dialog.setChecked(idInstructionsAutomatic, !shown.instructionsPerFrame);
    dialog.setChecked(idKeepFlags, shown.keepFlagRegisters);
    // The number can be edited exactly when Automatic is unchecked; onCommand keeps to the same
    // rule when the box is clicked.
    dialog.enableControl(idInstructionsValue, shown.instructionsPerFrame.has_value());
}

// The profile at `index` of the fallback list, the list of the profiles alone.
Profile listedProfile(int index) {
    return index >= 0 && index < static_cast<int>(std::size(profiles)) ? profiles[index].profile
                                                                       : defaultProfile;
}

// The reverse of showPlaySettings: list indices become values again, and an index outside its list
// falls back to classic timing or defaultProfile. With Automatic checked, the greyed number is not
// read.
PlaySettings chosenPlaySettings(DialogWindow& dialog) {
    PlaySettings chosen;
    const int timing = dialog.comboSelection(idTiming);
    chosen.timing = timing >= 0 && timing < static_cast<int>(std::size(timingChoices))
                        ? timingChoices[timing]
                        : TimingChoice(Timing::classic);
    if (!dialog.isChecked(idInstructionsAutomatic)) {
        chosen.instructionsPerFrame = dialog.spinValue(idInstructionsValue);
    }
    // Item 0 is Automatic and item 3 is profiles[2]. With nothing selected, -1 becomes -2 and
    // listedProfile answers with defaultProfile.
    const int profile = dialog.comboSelection(idProfile);
    chosen.profile = profile == 0 ? ProfileChoice{.automatic = true}
                                  : ProfileChoice{.profile = listedProfile(profile - 1)};
    chosen.fallbackProfile = listedProfile(dialog.comboSelection(idFallbackProfile));
    chosen.keepFlagRegisters = dialog.isChecked(idKeepFlags);
    return chosen;
}

// Returns true only when the command ended the dialog.
bool onCommand(DialogWindow& dialog, int control) {
    switch (control) {
    case idChangeColor:
        changeColor(dialog, program.settings.pixelColor);
        return false;
    case idChangeBackground:
        changeColor(dialog, program.settings.backgroundColor);
        return false;
    case idChangePlane2:
        changeColor(dialog, program.settings.plane2Color);
        return false;
    case idChangeBothPlanes:
        changeColor(dialog, program.settings.bothPlanesColor);
        return false;
    case idInstructionsAutomatic:
        dialog.enableControl(idInstructionsValue, !dialog.isChecked(idInstructionsAutomatic));
        return false;
    // A stored delay of 55 with the slider untouched stays 55 and does not become the slider's 40.
    // The volume also takes effect only here; dragging its slider changes just the number beside
    // it.
    case idOk: {
        const std::int32_t delay =
            sliderMoved ? dialog.sliderPosition(idDelaySlider) : program.settings.registerDelay;
        setSoundVolume(dialog.sliderPosition(idVolumeSlider));
        graphicsSetWholeNumberScaling(dialog.isChecked(idWholeNumberScaling));
        setFlickerReduction(chosenFlickerReduction(dialog));
        setCriticalMessageEnd(dialog.isChecked(idFaultToMenu) ? MessageEnd::message
                                                              : MessageEnd::program);
        confirmPlaySettings(chosenPlaySettings(dialog));
        program.settings.useRomColors = dialog.isChecked(idUseRomColors);
        program.settings.showRomBuzzer = dialog.isChecked(idShowBuzzer);
        // Called after the setters above, so that what they made current can go into the same
        // write. The delay is passed separately because program.settings still holds the old one
        // at this point.
        saveSettings(delay, dialog);
        program.settings.registerDelay = delay;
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
        // The flag outlives the dialog, so a move made in an earlier opening would otherwise count
        // in this one.
        sliderMoved = false;
        dialog.setSliderRange(idDelaySlider, sliderLow, sliderHigh);
        dialog.setSliderPosition(idDelaySlider, program.settings.registerDelay);
        showDelay(dialog, program.settings.registerDelay);
        dialog.setSliderRange(idVolumeSlider, 0, 100);
        dialog.setSliderPosition(idVolumeSlider, soundVolume());
        showVolume(dialog, soundVolume());
        dialog.setChecked(idWholeNumberScaling, graphicsWholeNumberScaling());
        dialog.setChecked(idFaultToMenu, criticalMessageEnd() == MessageEnd::message);
        // The lists need their items before a selection can be made in them, so this comes before
        // the combo selections below.
        fillLists(dialog);
        dialog.setComboSelection(idReduceFlicker, static_cast<int>(flickerReduction()));
        showPlaySettings(dialog);
        dialog.setChecked(idUseRomColors, program.settings.useRomColors);
        dialog.setChecked(idShowBuzzer, program.settings.showRomBuzzer);
        return false;
    case DialogEvent::Command:
        return onCommand(dialog, message.control);
    case DialogEvent::SliderMoved:
        if (message.control == idVolumeSlider) {
            showVolume(dialog, dialog.sliderPosition(idVolumeSlider));
        } else {
            // Every slider but the volume's is taken for the delay slider here; a third one would
            // need a branch of its own.
            sliderMoved = true;
            showDelay(dialog, dialog.sliderPosition(idDelaySlider));
        }
        return false;
    case DialogEvent::ControlColor:
        if (message.control != idColorPreview) {
            return false;
        }
        // The preview label is drawn in the pixel colour as it is now, so a colour just picked
        // shows on the next redraw.
        message.textColor = toColorRef(program.settings.pixelColor);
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
