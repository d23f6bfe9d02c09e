/*
 * Drives the Options dialog's procedure through a scripted dialog, with no window on screen, and
 * checks what reaches the controls, the running program and the settings file. A typical test sets
 * the program's state, opens a dialog, acts on controls by identifier, ends it with OK or Cancel,
 * then compares memory with the file. Many tests then reset the settings to defaults and load them
 * again, so that a value can only have come from the file. Volume and whole-number scaling are
 * reached through free functions rather than through the program, so tests that change them put
 * them back at the end.
 */
#include "platform/graphics/scaling.h"
#include "platform/registry/registry.h"
#include "platform/sound/volume.h"
#include "presentation/critical_message.h"
#include "presentation/steady_frames.h"
#include "shell/app/program.h"
#include "shell/settings/color_ref.h"
#include "shell/settings/options_dialog.h"
#include "shell/settings/options_template.h"
#include "shell/settings/play_settings.h"
#include "shell/settings/settings_store.h"
#include "tests/shell/options/scripted_dialog.h"
#include "tests/shell/options/settings_fixture.h"

#include <filesystem>
#include <optional>
#include <set>

namespace {

// The dialog under test works on the fixture's program. Tests that need a second opening, or a new
// dialog for each case, build their own ScriptedDialog on the same program, so what one dialog
// leaves behind is what the next one finds.
class OptionsDialogTest : public SettingsTest {
  protected:
    // Base classes are constructed before members, so the program inherited from the fixture
    // already exists when its address is taken here. Nothing is read from it until open(), which
    // lets a test change the settings first.
    ScriptedDialog dialog{optionsDialogProc, &program};
};

TEST_F(OptionsDialogTest, OpeningShowsTheTrueDelayBesideASliderClampedToItsRange) {
    struct Case {
        std::int32_t delay;
        int slider;
        const char* text;
    };
    // The last case is the one that matters: a delay of 100 puts the slider at its end, 40, while
    // the text beside it still says 100. The cases of 0 and 40 pin both ends of the range.
    const Case cases[] = {{20, 20, "20"}, {0, 0, "0"}, {40, 40, "40"}, {100, 40, "100"}};
    for (const Case& c : cases) {
        ScriptedDialog fresh(optionsDialogProc, &program);
        // This must come before open(), since opening is what copies the delay into the slider and
        // the text.
        program.settings.registerDelay = c.delay;
        EXPECT_FALSE(fresh.open()) << "the dialog must leave the focus to the system";
        EXPECT_EQ(fresh.sliders[idDelaySlider].low, 0);
        EXPECT_EQ(fresh.sliders[idDelaySlider].high, 40);
        EXPECT_EQ(fresh.sliders[idDelaySlider].value, c.slider) << c.delay;
        EXPECT_EQ(fresh.texts[idDelayValue], c.text);
        EXPECT_FALSE(fresh.endResult);
    }
}

// A delay set by hand above the slider's range is used as stored: OK without moving the slider
// keeps it in memory and in the file; a moved slider, even one moved back to its end, stores
// its own position.
TEST_F(OptionsDialogTest, OkKeepsADelaySetByHandUnlessTheSliderWasMoved) {
    struct Case {
        // Empty when the user leaves the slider alone.
        std::optional<int> movedTo;
        std::int32_t delay;
    };
    // The first two cases both end with the slider at 40, yet the delay must be 100 in one and 40
    // in the other. The procedure therefore cannot decide by comparing positions; it has to know
    // that the slider was moved.
    const Case cases[] = {{std::nullopt, 100}, {40, 40}, {12, 12}};
    for (const Case& c : cases) {
        // Written again for each case, because the OK of the case before has stored its own delay
        // over the 100. The colour, 4278255360, is 0xFF00FF00, the value expected back below.
        writeFile(settingsFile(), "[Values]\nRegister delay=100\nPixel color=4278255360\n");
        // Clears what the previous case left in memory, so that the delay and the colour come from
        // the file just written.
        program.settings = Settings{};
        loadSettings(program);
        ScriptedDialog fresh(optionsDialogProc, &program);
        fresh.open();
        if (c.movedTo) {
            // The slider already stands at 40 when the dialog opens on a delay of 100. Going
            // through 30 makes the second case a real move away and back instead of a move to the
            // same place.
            fresh.moveSlider(idDelaySlider, 30);
            fresh.moveSlider(idDelaySlider, *c.movedTo);
        }
        EXPECT_TRUE(fresh.click(idOk));
        EXPECT_EQ(fresh.endResult, idOk);
        EXPECT_EQ(program.settings.registerDelay, c.delay) << c.delay;
        EXPECT_EQ(stored("Register delay"), static_cast<std::uint32_t>(c.delay));
        // OK writes the colour along with the delay, so a colour nobody touched must come out of
        // the file as it went in.
        EXPECT_EQ(stored("Pixel color"), 0xFF00FF00u);
        EXPECT_TRUE(fresh.boxes.empty());
    }
}

TEST_F(OptionsDialogTest, MovingTheSliderShowsItAtOnceAndCancelOrTheCloseBoxKeepEverything) {
    // The close box has to end the dialog with the same result as the Cancel button, so both run
    // through the same checks.
    for (bool viaCloseBox : {false, true}) {
        ScriptedDialog fresh(optionsDialogProc, &program);
        fresh.open();
        fresh.moveSlider(idDelaySlider, 7);
        EXPECT_EQ(fresh.texts[idDelayValue], "7");
        fresh.moveSlider(idDelaySlider, 31);
        EXPECT_EQ(fresh.texts[idDelayValue], "31");
        EXPECT_TRUE(viaCloseBox ? fresh.closeBox() : fresh.click(idCancel));
        EXPECT_EQ(fresh.endResult, idCancel);
        EXPECT_EQ(program.settings.registerDelay, Settings::defaultRegisterDelay);
        // No settings file exists when the test starts, so finding none afterwards shows that
        // nothing at all was written, not merely that the delay was left out.
        EXPECT_FALSE(std::filesystem::exists(settingsFile()));
    }
}

TEST_F(OptionsDialogTest, OnlyThePlainButtonCommandsAreAnswered) {
    dialog.open();
    // 1 and 2 are what Enter and Escape would send when no button has the focus.
    for (int command : {1, 2, 0, 1030, int{idDelayValue}}) {
        EXPECT_FALSE(dialog.click(command)) << command;
    }
    EXPECT_FALSE(dialog.endResult);
    EXPECT_TRUE(dialog.colorRequests.empty());
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));
}

TEST_F(OptionsDialogTest, ChosenColorTakesEffectAtOnceAndOnlyOkStoresIt) {
    // In 0xAARRGGBB this is red FF, green 80, blue 00. The dialog's side uses 0x00BBGGRR, so the
    // same colour reads 0x000080FF there, both in the preview and as the chooser's starting
    // colour.
    program.settings.pixelColor = 0xFFFF8000;
    dialog.open();
    EXPECT_EQ(dialog.labelColor(idColorPreview), 0x000080FFu);
    // Only the preview gets a colour of its own; for the other two labels the procedure gives no
    // answer and the result is empty.
    EXPECT_FALSE(dialog.labelColor(idDelayValue));
    EXPECT_FALSE(dialog.labelColor(idColorCaption));

    // The scripted answer of the colour chooser, again with blue first: blue 33, green 66, red 99.
    // Stored with red first and made opaque, it becomes 0xFF996633.
    dialog.nextChoice = 0x00336699;
    EXPECT_FALSE(dialog.click(idChangeColor));
    ASSERT_EQ(dialog.colorRequests.size(), 1u);
    EXPECT_EQ(dialog.colorRequests[0].start, 0x000080FFu);
    EXPECT_EQ(dialog.colorRequests[0].custom, program.optionsDialog.customColors);
    EXPECT_EQ(program.settings.pixelColor, 0xFF996633u);
    // The accepted choice asks for one redraw, without which the preview would go on showing the
    // old colour.
    EXPECT_EQ(dialog.redraws, 1);
    EXPECT_EQ(dialog.labelColor(idColorPreview), 0x00336699u);

    // With no answer prepared the chooser counts as cancelled. It still opens on the colour chosen
    // a moment ago, but the setting stays as it is and the redraw count does not grow.
    dialog.nextChoice.reset();
    dialog.click(idChangeColor);
    EXPECT_EQ(dialog.colorRequests[1].start, 0x00336699u);
    EXPECT_EQ(program.settings.pixelColor, 0xFF996633u);
    EXPECT_EQ(dialog.redraws, 1);

    dialog.click(idCancel);
    EXPECT_EQ(program.settings.pixelColor, 0xFF996633u) << "Cancel does not restore the colour";
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));
    // Memory still holds the chosen colour at this point. Resetting and loading shows that a new
    // run would start from the default, because no file was written.
    program.settings = Settings{};
    loadSettings(program);
    EXPECT_EQ(program.settings.pixelColor, Settings::defaultPixelColor);
}

// Each of the palette's other colours is chosen as the pixel colour is, and OK stores them with
// the rom-colours check box; a new program loads them back.
TEST_F(OptionsDialogTest, PaletteColoursAndTheRomsColoursAreChosenAndStoredByOk) {
    dialog.open();
    EXPECT_TRUE(dialog.isChecked(idUseRomColors));
    const struct {
        int button;
        std::uint32_t chosen; // 0x00BBGGRR
        // A pointer to a member of Settings, so that one loop can read and check a different
        // colour for each button.
        std::uint32_t Settings::*color;
        std::uint32_t expected; // 0xAARRGGBB
    } choices[] = {
        {idChangeBackground, 0x00102030, &Settings::backgroundColor, 0xFF302010},
        {idChangePlane2, 0x00405060, &Settings::plane2Color, 0xFF605040},
        {idChangeBothPlanes, 0x00708090, &Settings::bothPlanesColor, 0xFF908070},
    };
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.button);
        // Taken before the click, which overwrites the setting; the chooser must have started from
        // this older value.
        const std::uint32_t before = program.settings.*choice.color;
        dialog.nextChoice = choice.chosen;
        EXPECT_FALSE(dialog.click(choice.button));
        EXPECT_EQ(dialog.colorRequests.back().start, toColorRef(before));
        EXPECT_EQ(program.settings.*choice.color, choice.expected);
    }
    // The three buttons above must each write their own setting; one wired to the pixel colour by
    // mistake would show up here.
    EXPECT_EQ(program.settings.pixelColor, Settings::defaultPixelColor);
    dialog.setChecked(idUseRomColors, false);
    dialog.click(idOk);

    program.settings = Settings{};
    loadSettings(program);
    for (const auto& choice : choices) {
        EXPECT_EQ(program.settings.*choice.color, choice.expected) << choice.button;
    }
    EXPECT_FALSE(program.settings.useRomColors);
}

// Reduce flicker's list offers off, the hold and the fade, and the buzzer's check box is on by
// default; OK stores both, a new program loads them back and the dialog shows them again.
TEST_F(OptionsDialogTest, ReduceFlickerAndTheBuzzerAreChosenAndStoredByOk) {
    struct Case {
        int selection;
        bool buzzer;
        FlickerReduction reduction;
        std::uint32_t stored;
    };
    // The position in the list is also the number stored: 0 off, 1 hold, 2 fade. The buzzer's box
    // changes from case to case, so a box that ignored the user would fail at least one of them.
    const Case cases[] = {{2, false, FlickerReduction::fade, 2},
                          {1, true, FlickerReduction::hold, 1},
                          {0, false, FlickerReduction::off, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        ScriptedDialog options(optionsDialogProc, &program);
        options.open();
        EXPECT_EQ(options.combos[idReduceFlicker].items,
                  std::vector<std::string>({"Off", "Hold one frame", "Fade"}));
        options.pick(idReduceFlicker, c.selection);
        options.setChecked(idShowBuzzer, c.buzzer);
        options.click(idOk);
        EXPECT_EQ(program.steadyFrames.reduction(), c.reduction);
        EXPECT_EQ(stored("Reduce flicker"), c.stored);
        EXPECT_EQ(stored("Show rom buzzer colors"), c.buzzer ? 1u : 0u);

        // The reduction in effect lives in steadyFrames, not in Settings, so resetting Settings
        // alone would leave the value just chosen and the load would prove nothing.
        program.steadyFrames.setReduction(FlickerReduction::off);
        program.settings = Settings{};
        loadSettings(program);
        EXPECT_EQ(program.steadyFrames.reduction(), c.reduction);
        EXPECT_EQ(program.settings.showRomBuzzer, c.buzzer);
        ScriptedDialog reopened(optionsDialogProc, &program);
        reopened.open();
        EXPECT_EQ(reopened.combos[idReduceFlicker].selection, c.selection);
        EXPECT_EQ(reopened.isChecked(idShowBuzzer), c.buzzer);
    }
}

// A settings file of an earlier Tavik stored Reduce flicker as a switch: 1, on, is the hold.
// Anything but the three choices is off, and a buzzer switch that is not 0 or 1 its default.
TEST_F(OptionsDialogTest, StoredReduceFlickerAndBuzzerValuesAreReadOrIgnored) {
    struct Case {
        const char* flicker;
        const char* buzzer;
        FlickerReduction reduction;
        bool showsBuzzer;
    };
    // The last two rows hold bad values: 3 and 2 are numbers out of range, and the words are no
    // numbers at all. Both give off for the flicker and true, the default, for the buzzer, even
    // though a choice named fade exists.
    const Case cases[] = {
        {"0", "0", FlickerReduction::off, false},     {"1", "1", FlickerReduction::hold, true},
        {"2", "0", FlickerReduction::fade, false},    {"3", "2", FlickerReduction::off, true},
        {"fade", "yes", FlickerReduction::off, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flicker);
        writeFile(settingsFile(), std::string("[Values]\nReduce flicker=") + c.flicker +
                                      "\nShow rom buzzer colors=" + c.buzzer + "\n");
        // Starts from hold so that the rows expecting off show that loading sets it, rather than
        // leaving alone what was there.
        program.steadyFrames.setReduction(FlickerReduction::hold);
        program.settings = Settings{};
        loadSettings(program);
        EXPECT_EQ(program.steadyFrames.reduction(), c.reduction);
        EXPECT_EQ(program.settings.showRomBuzzer, c.showsBuzzer);
    }
    program.steadyFrames.setReduction(FlickerReduction::off);
}

TEST_F(OptionsDialogTest, CustomColorsLastFromOneDialogToTheNextAndAreNeverStored) {
    dialog.open();
    dialog.nextChoice = 0x00123456;
    dialog.click(idChangeColor);
    dialog.click(idOk);

    ScriptedDialog reopened(optionsDialogProc, &program);
    reopened.open();
    reopened.click(idChangeColor);
    ASSERT_EQ(reopened.colorRequests.size(), 1u);
    // The chosen colour lands in the first custom slot. The slots belong to the program's
    // optionsDialog and not to the dialog, which is why a second dialog still offers it.
    EXPECT_EQ(reopened.colorRequests[0].custom[0], 0x00123456u);
    // Searched for in hexadecimal and then in decimal, 1193046. The pixel colour that OK does
    // store cannot match by accident: with its channels swapped and made opaque it is 0xFF563412,
    // or 4283839506.
    EXPECT_EQ(readFile(settingsFile()).find("123456"), std::string::npos);
    EXPECT_EQ(readFile(settingsFile()).find(std::to_string(0x00123456)), std::string::npos);
}

TEST_F(OptionsDialogTest, FailedSaveShowsTheBoxOverTheDialogAndTheDelayStillChanges) {
    // A plain file cannot have a folder beneath it, so creating the settings folder fails whatever
    // rights the user has. Taking away write permission would not stop root.
    writeFile(root + "/blocker", "a file where the key's directory must go");
    setenv("XDG_CONFIG_HOME", (root + "/blocker/config").c_str(), 1);
    dialog.open();
    dialog.moveSlider(idDelaySlider, 5);
    EXPECT_TRUE(dialog.click(idOk));
    ASSERT_EQ(dialog.boxes.size(), 1u);
    EXPECT_EQ(dialog.boxes[0].text, "Failed to save the options! Make sure you have proper "
                                    "write permissions in the registry!");
    // The failure is reported but does not hold the dialog open: it ends as OK does, and the new
    // delay applies to this run although the file could not be written.
    EXPECT_EQ(dialog.endResult, idOk);
    EXPECT_EQ(program.settings.registerDelay, 5);
}

// The lists hold every choice in order; opening shows the defaults: Automatic timing, Automatic
// instructions per frame (the number greyed out, showing Tavik's own 20), Automatic and Tavik.
TEST_F(OptionsDialogTest, OpeningShowsThePlaySettingsInEffect) {
    dialog.open();
    EXPECT_EQ(dialog.combos[idTiming].items,
              std::vector<std::string>({"Classic", "Real time", "Automatic"}));
    // Built from the profiles table, so the expected names follow it when profiles are added. The
    // fallback list matches the table index for index; the profile list has Automatic in front,
    // which moves each profile down by one.
    std::vector<std::string> names;
    for (const ProfileInfo& info : profiles) {
        names.emplace_back(info.displayName);
    }
    EXPECT_EQ(dialog.combos[idFallbackProfile].items, names);
    names.insert(names.begin(), "Automatic");
    EXPECT_EQ(dialog.combos[idProfile].items, names);
    EXPECT_EQ(dialog.combos[idTiming].selection, 2);
    EXPECT_EQ(dialog.combos[idProfile].selection, 0);
    EXPECT_EQ(dialog.combos[idFallbackProfile].selection, 0);
    EXPECT_TRUE(dialog.checks[idInstructionsAutomatic]);
    EXPECT_FALSE(dialog.isEnabled(idInstructionsValue));
    EXPECT_EQ(dialog.spins[idInstructionsValue].low, 1);
    EXPECT_EQ(dialog.spins[idInstructionsValue].high, 10000);
    EXPECT_EQ(dialog.spins[idInstructionsValue].value, 20);

    // Set in the program directly, not through a file, since opening reads the settings in memory.
    // An explicit 250 must untick Automatic and enable the number, the opposite of the defaults
    // above.
    program.playSettings = {Timing::realTime, 250, {.automatic = true}, Profile::superChip10};
    ScriptedDialog stored(optionsDialogProc, &program);
    stored.open();
    EXPECT_EQ(stored.combos[idTiming].selection, 1);
    EXPECT_EQ(stored.combos[idProfile].selection, 0);
    EXPECT_EQ(stored.combos[idFallbackProfile].selection, 4);
    EXPECT_FALSE(stored.checks[idInstructionsAutomatic]);
    EXPECT_TRUE(stored.isEnabled(idInstructionsValue));
    EXPECT_EQ(stored.spins[idInstructionsValue].value, 250);
}

// The flag registers are kept unless the user unticks the box, which OK stores.
TEST_F(OptionsDialogTest, TheFlagRegistersAreKeptUnlessTheBoxIsUnticked) {
    dialog.open();
    EXPECT_TRUE(dialog.isChecked(idKeepFlags));
    EXPECT_FALSE(dialog.clickCheckBox(idKeepFlags));
    EXPECT_TRUE(dialog.click(idOk));
    EXPECT_FALSE(program.playSettings.keepFlagRegisters);
    EXPECT_EQ(storedText("Keep flag registers"), "No");

    // A new dialog on the same program must show the box unticked, so opening reads the setting
    // and does not simply tick the box.
    ScriptedDialog again(optionsDialogProc, &program);
    again.open();
    EXPECT_FALSE(again.isChecked(idKeepFlags));
}

// OK stores every choice with the delay and the colour; Cancel and the close box keep all.
TEST_F(OptionsDialogTest, OkStoresThePlaySettingsAndCancelKeepsThem) {
    for (bool viaCloseBox : {false, true}) {
        ScriptedDialog cancelled(optionsDialogProc, &program);
        cancelled.open();
        // Changes several controls before leaving, so that the comparison with default
        // PlaySettings would catch any of them being applied early.
        cancelled.pick(idTiming, 1);
        cancelled.pick(idProfile, 0);
        cancelled.clickCheckBox(idInstructionsAutomatic);
        viaCloseBox ? cancelled.closeBox() : cancelled.click(idCancel);
        EXPECT_TRUE(program.playSettings == PlaySettings{});
        EXPECT_FALSE(std::filesystem::exists(settingsFile()));
    }

    dialog.open();
    dialog.pick(idTiming, 1);
    dialog.pick(idProfile, 0);
    dialog.pick(idFallbackProfile, 5);
    EXPECT_FALSE(dialog.clickCheckBox(idInstructionsAutomatic));
    EXPECT_TRUE(dialog.isEnabled(idInstructionsValue));
    dialog.typeNumber(idInstructionsValue, 20000); // kept within the range, as the control does
    EXPECT_TRUE(dialog.click(idOk));
    // The 20000 typed above becomes 10000, the top of the range. Entry 5 of the fallback list is
    // superChip11, stored in the file as schip1.1 and not under its display name.
    const PlaySettings chosen{Timing::realTime, 10000, {.automatic = true}, Profile::superChip11};
    EXPECT_TRUE(program.playSettings == chosen);
    EXPECT_EQ(storedText("Timing"), "Real time");
    EXPECT_EQ(storedText("Instructions per frame"), "10000");
    EXPECT_EQ(storedText("Profile"), "Automatic");
    EXPECT_EQ(storedText("Fallback profile"), "schip1.1");
    EXPECT_EQ(storedText("Keep flag registers"), "Yes");
    // Nobody moved the delay slider, yet OK writes the delay too, here the default of 20.
    EXPECT_EQ(stored("Register delay"), 20u);

    ScriptedDialog again(optionsDialogProc, &program);
    again.open();
    // The box is unticked when this dialog opens, because 10000 was stored; clicking it returns to
    // Automatic, which empties instructionsPerFrame instead of keeping the old number.
    again.clickCheckBox(idInstructionsAutomatic);
    EXPECT_FALSE(again.isEnabled(idInstructionsValue));
    // Entry 3 counts Automatic as 0, so this is the third profile of the table, modernChip8.
    again.pick(idProfile, 3);
    again.click(idOk);
    EXPECT_FALSE(program.playSettings.instructionsPerFrame);
    EXPECT_TRUE(program.playSettings.profile == ProfileChoice{.profile = Profile::modernChip8});
    EXPECT_EQ(storedText("Instructions per frame"), "Automatic");
    EXPECT_EQ(storedText("Profile"), "chip8-modern");
}

// The command line's choices show in the dialog and hold for the run; left as they are, they are
// not stored. One the user changes is stored and ends its override.
TEST_F(OptionsDialogTest, CommandLineChoicesShowAndAreStoredOnlyWhenChanged) {
    // The stored settings and the overrides differ on purpose: Classic beneath Real time, chip48
    // beneath superChip11. That way each check below can tell which of the two it was given.
    program.playSettings.timing = Timing::classic;
    program.playSettings.profile = {.profile = Profile::chip48};
    program.playOverrides.timing = Timing::realTime;
    program.playOverrides.profile = ProfileChoice{.profile = Profile::superChip11};
    program.playOverrides.instructionsPerFrame = std::optional<std::int32_t>(500);
    dialog.open();
    // The dialog shows the overrides, not the settings beneath them: Real time is entry 1, and
    // superChip11 is entry 6 once Automatic is counted.
    EXPECT_EQ(dialog.combos[idTiming].selection, 1);
    EXPECT_EQ(dialog.combos[idProfile].selection, 6);
    EXPECT_EQ(dialog.spins[idInstructionsValue].value, 500);
    dialog.pick(idProfile, 2);
    dialog.click(idOk);
    // The file gets the settings beneath the overrides, Classic and Automatic, although the dialog
    // was showing Real time and 500. Storing what was shown would make a choice meant for one run
    // permanent.
    EXPECT_EQ(storedText("Timing"), "Classic");
    EXPECT_EQ(storedText("Instructions per frame"), "Automatic");
    EXPECT_EQ(storedText("Profile"), "chip8");
    EXPECT_EQ(program.playOverrides.timing, Timing::realTime);
    EXPECT_EQ(program.playOverrides.instructionsPerFrame, std::optional<std::int32_t>(500));
    // The override has to go when the user picks another profile; left in place, it would go on
    // hiding the new choice in effectivePlaySettings.
    EXPECT_FALSE(program.playOverrides.profile);
    const PlaySettings effective = effectivePlaySettings(program);
    EXPECT_EQ(effective.timing, Timing::realTime);
    EXPECT_TRUE(effective.profile == ProfileChoice{.profile = Profile::originalChip8});
}

// The volume slider shows the volume in effect and its percentage beside it; OK stores what it
// shows and the sounds take it at once, Cancel keeps the volume as it was.
TEST_F(OptionsDialogTest, TheVolumeSliderShowsAndStoresTheVolume) {
    // Must be set before opening, which reads the volume in effect. 35 differs from both ends of
    // the slider, so neither end could pass for it.
    setSoundVolume(35);
    dialog.open();
    EXPECT_EQ(dialog.sliders[idVolumeSlider].low, 0);
    EXPECT_EQ(dialog.sliders[idVolumeSlider].high, 100);
    EXPECT_EQ(dialog.sliders[idVolumeSlider].value, 35);
    EXPECT_EQ(dialog.texts[idVolumeValue], "35 %");
    // A position past the end is held at 100, and the text follows the held value.
    dialog.moveSlider(idVolumeSlider, 120);
    EXPECT_EQ(dialog.texts[idVolumeValue], "100 %");
    dialog.moveSlider(idVolumeSlider, 60);
    EXPECT_EQ(dialog.texts[idVolumeValue], "60 %");
    EXPECT_EQ(dialog.texts[idDelayValue], "20") << "the delay's text stays";
    EXPECT_EQ(soundVolume(), 35) << "nothing changes before OK";
    dialog.click(idOk);
    EXPECT_EQ(soundVolume(), 60);
    EXPECT_EQ(stored("Volume"), 60u);
    EXPECT_EQ(stored("Register delay"), 20u);

    ScriptedDialog cancelled(optionsDialogProc, &program);
    cancelled.open();
    cancelled.moveSlider(idVolumeSlider, 0);
    cancelled.click(idCancel);
    EXPECT_EQ(soundVolume(), 60);
    EXPECT_EQ(stored("Volume"), 60u);
    // The volume is not part of the fixture's program, so it is put back by hand for the tests
    // that follow.
    setSoundVolume(defaultVolume);
}

// The Options check boxes that switch a behaviour on (off by default), with the stored value
// and the state each sets.
struct OptionSwitch {
    // Serves as the key in the settings file and as the trace that names the failing switch.
    const char* value;
    int control;
    // Reads the state actually in effect, not the check box or the file. The program is passed
    // even to switches that do not need it, so that one signature fits all of the table.
    bool (*on)(Program&);
    void (*set)(Program&, bool);
};

// To cover another switch, add a row with its key, its check box and the two functions. They must
// be lambdas without captures, since only those convert to plain function pointers.
const OptionSwitch optionSwitches[] = {
    {"Whole-number scaling", idWholeNumberScaling,
     [](Program&) { return graphicsWholeNumberScaling(); },
     [](Program&, bool on) { graphicsSetWholeNumberScaling(on); }},
    {"Return to the menu after a fault", idFaultToMenu,
     [](Program& program) { return program.criticalMessage.messageEnd() == MessageEnd::message; },
     [](Program& program, bool on) {
         // On ends the message and returns to the menu; off ends the program.
         program.criticalMessage.setMessageEnd(on ? MessageEnd::message : MessageEnd::program);
     }},
};

// Each switch is off unless stored; the check box shows it, OK stores and applies it, Cancel
// leaves it.
TEST_F(OptionsDialogTest, SwitchesAreCheckedStoredAndApplied) {
    for (const OptionSwitch& option : optionSwitches) {
        SCOPED_TRACE(option.value);
        ScriptedDialog first(optionsDialogProc, &program);
        first.open();
        EXPECT_FALSE(first.checks[option.control]);
        first.clickCheckBox(option.control);
        EXPECT_FALSE(option.on(program)) << "nothing changes before OK";
        first.click(idOk);
        EXPECT_TRUE(option.on(program));
        EXPECT_EQ(stored(option.value), 1u);

        // The box opens ticked, so this click unticks it. Cancel must then leave both the running
        // state and the stored 1 alone.
        ScriptedDialog again(optionsDialogProc, &program);
        again.open();
        EXPECT_TRUE(again.checks[option.control]);
        again.clickCheckBox(option.control);
        again.click(idCancel);
        EXPECT_TRUE(option.on(program));
        EXPECT_EQ(stored(option.value), 1u);

        // Switching off is stored as an explicit 0; the key is not removed from the file.
        ScriptedDialog off(optionsDialogProc, &program);
        off.open();
        off.clickCheckBox(option.control);
        off.click(idOk);
        EXPECT_FALSE(option.on(program));
        EXPECT_EQ(stored(option.value), 0u);
        // Sets the state directly, so the switch is off for later tests even when the OK above
        // failed to do it. The checks above do not stop the test, so this line is reached.
        option.set(program, false);
    }
}

TEST(ColorRef, ChannelsSwapAndChosenColorsAreOpaque) {
    EXPECT_EQ(toColorRef(0xFFFF8000), 0x000080FFu);
    EXPECT_EQ(toColorRef(0x12ABCDEF), 0x00EFCDABu) << "alpha is dropped";
    EXPECT_EQ(fromColorRef(0x00336699), 0xFF996633u);
    EXPECT_EQ(fromColorRef(0xAA336699), 0xFF996633u) << "a top byte never reaches alpha";
    // The round trip returns the same value just because these colours are opaque; any other alpha
    // would come back as FF. 0xFF010203 has three different channels, so a swap of the wrong pair
    // would show.
    for (std::uint32_t color : {0xFF000000u, 0xFFFFFFFFu, 0xFF010203u, 0xFFFE7F01u}) {
        EXPECT_EQ(fromColorRef(toColorRef(color)), color);
    }
}

TEST(OptionsTemplate, EveryControlTheProcedureAddressesExistsWithItsKindAndFits) {
    const DialogTemplate& layout = optionsDialogTemplate;
    // Goes through all controls instead of stopping at the first match, so an identifier used
    // twice fails as surely as a missing one. The failed check does not end the lambda; the kind
    // it then returns is just a placeholder or the last match.
    auto kindOf = [&](int id) {
        int found = 0;
        ControlKind kind{};
        for (std::size_t i = 0; i < layout.controlCount; ++i) {
            if (layout.controls[i].id == id) {
                ++found;
                kind = layout.controls[i].kind;
            }
        }
        EXPECT_EQ(found, 1) << "control " << id;
        return kind;
    };
    for (int button : {idOk, idCancel, idChangeColor, idChangeBackground, idChangePlane2,
                       idChangeBothPlanes, idUseDatabaseSettings}) {
        EXPECT_EQ(kindOf(button), ControlKind::PushButton);
    }
    for (int combo : {idTiming, idProfile, idFallbackProfile, idReduceFlicker, idScope}) {
        EXPECT_EQ(kindOf(combo), ControlKind::ComboBox);
    }
    EXPECT_EQ(kindOf(idInstructionsValue), ControlKind::SpinBox);
    for (int box : {idInstructionsAutomatic, idWholeNumberScaling, idKeepFlags, idUseRomColors,
                    idFaultToMenu, idShowBuzzer}) {
        EXPECT_EQ(kindOf(box), ControlKind::CheckBox);
    }
    for (int slider : {idDelaySlider, idVolumeSlider}) {
        EXPECT_EQ(kindOf(slider), ControlKind::Slider);
    }
    for (int label : {idDelayValue, idColorPreview, idColorCaption, idVolumeValue}) {
        EXPECT_EQ(kindOf(label), ControlKind::Label);
    }
    for (std::size_t i = 0; i < layout.controlCount; ++i) {
        const DialogControl& c = layout.controls[i];
        // A control may touch the right or bottom edge but not cross it, where it would be cut
        // off. These are dialog units, so the check holds for any font.
        EXPECT_LE(c.x + c.width, layout.width) << "control " << i;
        EXPECT_LE(c.y + c.height, layout.height) << "control " << i;
    }
    // Windows' own dialog font, 6 x 13 pixels, makes the dialog 258 x 504 pixels: two lines
    // for the palette above the lists; the volume, three check boxes, Reduce flicker's list,
    // the buzzer's check box, the scope's list and the database's button below them.
    constexpr DialogBaseUnits shellDlg8{6, 13};
    // A horizontal unit is a quarter of the font's width and a vertical one an eighth of its
    // height: 172 x 6 / 4 = 258, and 310 x 13 / 8 = 503.75, rounded to 504. Changing the layout's
    // size means changing these numbers too.
    EXPECT_EQ(dialogUnitsToPixelsX(layout.width, shellDlg8), 258);
    EXPECT_EQ(dialogUnitsToPixelsY(layout.height, shellDlg8), 504);
}

} // namespace
