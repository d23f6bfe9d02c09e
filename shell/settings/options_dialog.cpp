#include "shell/settings/options_dialog.h"

#include "platform/graphics/scaling.h"
#include "platform/input_library/library.h"
#include "platform/sound/volume.h"
#include "presentation/critical_message.h"
#include "presentation/steady_frames.h"
#include "shell/app/program.h"
#include "shell/settings/color_ref.h"
#include "shell/settings/options_template.h"
#include "shell/settings/play_settings.h"
#include "shell/settings/rom_choices_store.h"
#include "shell/settings/settings_store.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>

namespace {

constexpr int sliderLow = 0;
constexpr int sliderHigh = 40;

// The scope list: the settings for all roms, or for the loaded rom alone.
constexpr const char* scopeTexts[] = {"All roms", "This rom only"};
constexpr int thisRomOnly = 1;

void setPalette(Settings& settings, const Palette& palette) {
    settings.backgroundColor = palette[0];
    settings.pixelColor = palette[1];
    settings.plane2Color = palette[2];
    settings.bothPlanesColor = palette[3];
}

constexpr const char* romSaveFailure =
    "Failed to save this rom's settings! Make sure you have proper write permissions in the "
    "configuration folder!";
constexpr const char* romForgetFailure =
    "Failed to remove this rom's settings! Make sure you have proper write permissions in the "
    "configuration folder!";

void showDelay(DialogWindow& dialog, std::int32_t delay) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", static_cast<int>(delay));
    dialog.setControlText(idDelayValue, text);
}

void showVolume(DialogWindow& dialog, int percent) {
    dialog.setControlText(idVolumeValue, (std::to_string(percent) + " %").c_str());
}

// A colour chosen takes effect at once; only OK stores it.
void changeColor(Program& program, DialogWindow& dialog, std::uint32_t& color) {
    std::uint32_t rgb = toColorRef(color);
    if (dialog.chooseColor(&rgb, program.optionsDialog.customColors)) {
        color = fromColorRef(rgb);
        dialog.redraw();
    }
}

// Reduce flicker's list, in the order of FlickerReduction.
constexpr const char* flickerReductionTexts[] = {"Off", "Hold one frame", "Fade"};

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
    for (const char* scope : scopeTexts) {
        dialog.addComboItem(idScope, scope);
    }
    dialog.addComboItem(idProfile, std::string(automaticText).c_str());
    for (const ProfileInfo& info : profiles) {
        const std::string name(info.displayName);
        dialog.addComboItem(idProfile, name.c_str());
        dialog.addComboItem(idFallbackProfile, name.c_str());
    }
}

int timingIndex(TimingChoice timing) {
    const auto* found = std::find(std::begin(timingChoices), std::end(timingChoices), timing);
    return static_cast<int>(found - std::begin(timingChoices));
}

// What is in effect for this run, the command line's choices included.
void showPlaySettings(const Program& program, DialogWindow& dialog) {
    const PlaySettings shown = effectivePlaySettings(program);
    dialog.setComboSelection(idTiming, timingIndex(shown.timing));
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
    dialog.enableControl(idInstructionsValue, shown.instructionsPerFrame.has_value());
}

// The profile at `index` of the fallback list, the list of the profiles alone.
Profile listedProfile(int index) {
    return index >= 0 && index < static_cast<int>(std::size(profiles)) ? profiles[index].profile
                                                                       : defaultProfile;
}

PlaySettings chosenPlaySettings(DialogWindow& dialog) {
    PlaySettings chosen;
    const int timing = dialog.comboSelection(idTiming);
    chosen.timing = timing >= 0 && timing < static_cast<int>(std::size(timingChoices))
                        ? timingChoices[timing]
                        : TimingChoice(Timing::classic);
    if (!dialog.isChecked(idInstructionsAutomatic)) {
        chosen.instructionsPerFrame = dialog.spinValue(idInstructionsValue);
    }
    const int profile = dialog.comboSelection(idProfile);
    chosen.profile = profile == 0 ? ProfileChoice{.automatic = true}
                                  : ProfileChoice{.profile = listedProfile(profile - 1)};
    chosen.fallbackProfile = listedProfile(dialog.comboSelection(idFallbackProfile));
    chosen.keepFlagRegisters = dialog.isChecked(idKeepFlags);
    return chosen;
}

// The scope shows "This rom only" for a rom with choices of its own; a scope is only chosen while
// a rom is loaded, and only a rom with choices of its own can give them up.
void showScope(Program& program, DialogWindow& dialog) {
    dialog.setComboSelection(idScope, program.ownRomSettings() ? thisRomOnly : 0);
    dialog.enableControl(idScope, program.playedRom.has_value());
    dialog.enableControl(idUseDatabaseSettings, program.ownRomSettings());
}

// The rom's own colours, where it has them, take the palette's place while the dialog shows.
void showOwnColors(Program& program) {
    program.optionsDialog.openedWith = {program.romChoices, program.settings.palette(),
                                        std::nullopt};
    if (program.romChoices && program.romChoices->colors) {
        program.optionsDialog.openedWith.ownColors = program.romChoices->colors;
        setPalette(program.settings, *program.romChoices->colors);
        program.romChoices->colors.reset();
    }
}

// Cancel: the rom's own colours go back where they were, and so does the palette for all roms.
void restoreOwnColors(Program& program) {
    if (program.optionsDialog.openedWith.ownColors && program.romChoices) {
        program.romChoices->colors = program.optionsDialog.openedWith.ownColors;
        setPalette(program.settings, program.optionsDialog.openedWith.allRoms);
    }
}

// OK: the colours shown become the rom's own for "This rom only", the palette for all roms
// staying as it was; for all roms they are the palette, unless the rom's own were left as they
// showed, which the rom keeps.
void confirmColors(Program& program, bool forThisRom) {
    const Palette shown = program.settings.palette();
    if (forThisRom) {
        program.romChoices->colors = shown;
        setPalette(program.settings, program.optionsDialog.openedWith.allRoms);
    } else if (program.optionsDialog.openedWith.ownColors &&
               shown == *program.optionsDialog.openedWith.ownColors && program.romChoices) {
        program.romChoices->colors = program.optionsDialog.openedWith.ownColors;
        setPalette(program.settings, program.optionsDialog.openedWith.allRoms);
    }
}

// The rom's own choices are written when they changed: removed when none is left, with the
// file unless it keeps the rom's key map. For this rom alone, the key map in effect becomes the
// rom's own as well, which the key configuration screen then changes.
void storeOwnChoices(Program& program, DialogWindow& dialog, bool forThisRom) {
    if (!program.playedRom) {
        return;
    }
    if (program.romChoices && program.romChoices->empty()) {
        program.romChoices.reset();
    }
    bool stored = true;
    if (program.romChoices != program.optionsDialog.openedWith.romChoices) {
        stored = program.romChoices  ? storeRomChoices(*program.playedRom, *program.romChoices)
                 : program.romKeyMap ? clearRomChoices(*program.playedRom)
                                     : forgetRomChoices(*program.playedRom);
    }
    if (stored && forThisRom && !program.romKeyMap) {
        stored = keepControlMapForRom(romChoicesKey(*program.playedRom));
        program.romKeyMap = stored;
    }
    if (!stored) {
        dialog.messageBox(romSaveFailure, "Tavik", BoxIcon::Error);
    }
}

// The rom gives up its own choices at once: its file goes, and the dialog shows the settings
// for all roms, which the rom now plays with.
void useDatabaseSettings(Program& program, DialogWindow& dialog) {
    if (!program.playedRom || !forgetRomChoices(*program.playedRom)) {
        dialog.messageBox(romForgetFailure, "Tavik", BoxIcon::Error);
        return;
    }
    if (program.optionsDialog.openedWith.ownColors) {
        setPalette(program.settings, program.optionsDialog.openedWith.allRoms);
    }
    program.romChoices.reset();
    program.romKeyMap = false;
    useRomControlMap("");
    program.optionsDialog.openedWith = {std::nullopt, program.settings.palette(), std::nullopt};
    showPlaySettings(program, dialog);
    showScope(program, dialog);
    dialog.redraw();
}

bool onCommand(Program& program, DialogWindow& dialog, int control) {
    switch (control) {
    case idChangeColor:
        changeColor(program, dialog, program.settings.pixelColor);
        return false;
    case idChangeBackground:
        changeColor(program, dialog, program.settings.backgroundColor);
        return false;
    case idChangePlane2:
        changeColor(program, dialog, program.settings.plane2Color);
        return false;
    case idChangeBothPlanes:
        changeColor(program, dialog, program.settings.bothPlanesColor);
        return false;
    case idUseDatabaseSettings:
        useDatabaseSettings(program, dialog);
        return false;
    case idInstructionsAutomatic:
        dialog.enableControl(idInstructionsValue, !dialog.isChecked(idInstructionsAutomatic));
        return false;
    case idOk: {
        const std::int32_t delay = program.optionsDialog.sliderMoved
                                       ? dialog.sliderPosition(idDelaySlider)
                                       : program.settings.registerDelay;
        setSoundVolume(dialog.sliderPosition(idVolumeSlider));
        graphicsSetWholeNumberScaling(dialog.isChecked(idWholeNumberScaling));
        program.steadyFrames.setReduction(chosenFlickerReduction(dialog));
        program.criticalMessage.setMessageEnd(
            dialog.isChecked(idFaultToMenu) ? MessageEnd::message : MessageEnd::program);
        const bool forThisRom = program.playedRom && dialog.comboSelection(idScope) == thisRomOnly;
        if (forThisRom) {
            confirmRomPlaySettings(program, chosenPlaySettings(dialog));
        } else {
            confirmPlaySettings(program, chosenPlaySettings(dialog));
        }
        confirmColors(program, forThisRom);
        program.settings.useRomColors = dialog.isChecked(idUseRomColors);
        program.settings.showRomBuzzer = dialog.isChecked(idShowBuzzer);
        saveSettings(program, delay, dialog);
        storeOwnChoices(program, dialog, forThisRom);
        program.settings.registerDelay = delay;
        dialog.endDialog(idOk);
        return true;
    }
    case idCancel:
        restoreOwnColors(program);
        dialog.endDialog(idCancel);
        return true;
    default:
        return false;
    }
}

} // namespace

bool optionsDialogProc(DialogWindow& dialog, DialogMessage& message, void* context) {
    Program& program = *static_cast<Program*>(context);
    switch (message.event) {
    case DialogEvent::Init:
        program.optionsDialog.sliderMoved = false;
        dialog.setSliderRange(idDelaySlider, sliderLow, sliderHigh);
        dialog.setSliderPosition(idDelaySlider, program.settings.registerDelay);
        showDelay(dialog, program.settings.registerDelay);
        dialog.setSliderRange(idVolumeSlider, 0, 100);
        dialog.setSliderPosition(idVolumeSlider, soundVolume());
        showVolume(dialog, soundVolume());
        dialog.setChecked(idWholeNumberScaling, graphicsWholeNumberScaling());
        dialog.setChecked(idFaultToMenu,
                          program.criticalMessage.messageEnd() == MessageEnd::message);
        fillLists(dialog);
        dialog.setComboSelection(idReduceFlicker,
                                 static_cast<int>(program.steadyFrames.reduction()));
        showPlaySettings(program, dialog);
        showScope(program, dialog);
        showOwnColors(program);
        dialog.setChecked(idUseRomColors, program.settings.useRomColors);
        dialog.setChecked(idShowBuzzer, program.settings.showRomBuzzer);
        return false;
    case DialogEvent::Command:
        return onCommand(program, dialog, message.control);
    case DialogEvent::SliderMoved:
        if (message.control == idVolumeSlider) {
            showVolume(dialog, dialog.sliderPosition(idVolumeSlider));
        } else {
            program.optionsDialog.sliderMoved = true;
            showDelay(dialog, dialog.sliderPosition(idDelaySlider));
        }
        return false;
    case DialogEvent::ControlColor:
        if (message.control != idColorPreview) {
            return false;
        }
        message.textColor = toColorRef(program.settings.pixelColor);
        return true;
    case DialogEvent::Close:
        restoreOwnColors(program);
        dialog.endDialog(idCancel);
        return true;
    }
    return false;
}

void showOptionsDialog(Program& program) {
    runTemplateDialog(optionsDialogTemplate, optionsDialogProc, &program);
}
