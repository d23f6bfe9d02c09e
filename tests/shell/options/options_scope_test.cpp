// The Options dialog's scope: the profile, timing, instructions per frame and colours chosen
// for all roms or for the loaded rom alone, and the button that gives a rom back to the
// database's settings.

#include "platform/input_library/library.h"
#include "platform/registry/registry.h"
#include "shell/app/program.h"
#include "shell/settings/color_ref.h"
#include "shell/settings/options_dialog.h"
#include "shell/settings/options_template.h"
#include "shell/settings/play_settings.h"
#include "shell/settings/rom_choices_store.h"
#include "shell/settings/settings_store.h"
#include "tests/shell/options/scripted_dialog.h"
#include "tests/shell/options/settings_fixture.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr Palette ownColors{0xFF111111, 0xFF222222, 0xFF333333, 0xFF444444};
// The colour chooser's answer (0x00BBGGRR) and the colour it becomes.
constexpr std::uint32_t chosenColorRef = 0x00336699;
constexpr std::uint32_t chosenColor = 0xFF996633;

int profileIndex(Profile profile) {
    return 1 + static_cast<int>(profile); // the list starts with Automatic
}

class OptionsScopeTest : public SettingsTest {
  protected:
    void TearDown() override {
        librarySetup = LibrarySetup{};
        ConfigHomeTest::TearDown();
    }

    // The group of the rom's file that the input library keeps its key map in, or nothing.
    bool romFileHasKeyMap() {
        RegistryKey* key = regOpenKey(romChoicesKey(rom).c_str());
        std::string text;
        const bool found = key != nullptr && regQueryString(key, "Key map", "Code 14", &text);
        regCloseKey(key);
        return found;
    }

    void loadRom(const std::optional<RomChoices>& own) {
        program.playedRom = rom;
        program.romChoices = own;
    }

    const Sha1Digest rom = sha1Of(reinterpret_cast<const std::uint8_t*>("\x12\x00"), 2);
    const RomChoices own{Timing::classic, std::optional<std::int32_t>(42),
                         ProfileChoice{.profile = Profile::chip48}, ownColors};
    ScriptedDialog dialog{optionsDialogProc, &program};
};

TEST_F(OptionsScopeTest, TheScopeIsChosenOnlyWhileARomIsLoadedAndOpensOnItsOwnSettings) {
    struct Case {
        const char* name;
        bool loaded;
        std::optional<RomChoices> own;
        int scope;
        bool scopeEnabled;
        bool databaseEnabled;
        int profile;
        int instructions;
    };
    const Case cases[] = {
        {"no rom", false, std::nullopt, 0, false, false, 0, 20},
        {"a rom on the settings for all roms", true, std::nullopt, 0, true, false, 0, 20},
        {"a rom on its own settings", true, own, 1, true, true, profileIndex(Profile::chip48), 42},
    };
    for (const Case& c : cases) {
        // Each case on a program of its own.
        const auto caseProgram = std::make_unique<Program>();
        if (c.loaded) {
            caseProgram->playedRom = rom;
            caseProgram->romChoices = c.own;
        }
        ScriptedDialog shown(optionsDialogProc, caseProgram.get());
        shown.open();
        EXPECT_EQ(shown.combos[idScope].items,
                  std::vector<std::string>({"All roms", "This rom only"}))
            << c.name;
        EXPECT_EQ(shown.combos[idScope].selection, c.scope) << c.name;
        EXPECT_EQ(shown.isEnabled(idScope), c.scopeEnabled) << c.name;
        EXPECT_EQ(shown.isEnabled(idUseDatabaseSettings), c.databaseEnabled) << c.name;
        EXPECT_EQ(shown.combos[idProfile].selection, c.profile) << c.name;
        EXPECT_EQ(shown.spins[idInstructionsValue].value, c.instructions) << c.name;
        // The colour buttons change what the rom is drawn in: its own colours where it has them.
        EXPECT_EQ(caseProgram->settings.palette(), c.own ? ownColors : Settings{}.palette())
            << c.name;
        shown.click(idCancel);
    }
}

// OK for this rom alone: every choice shown is the rom's own and goes to its file; the settings
// for all roms, in memory and on disk, stay as they were.
TEST_F(OptionsScopeTest, ThisRomOnlyStoresTheChoicesShownForTheRomAlone) {
    loadRom(std::nullopt);
    const Palette allRoms = program.settings.palette();
    dialog.open();
    dialog.pick(idScope, 1);
    dialog.pick(idTiming, 0);
    dialog.pick(idProfile, profileIndex(Profile::superChip11));
    dialog.nextChoice = chosenColorRef;
    dialog.click(idChangeColor);
    EXPECT_EQ(program.settings.pixelColor, chosenColor) << "a chosen colour shows at once";
    dialog.click(idOk);

    Palette chosenColors = allRoms;
    chosenColors[1] = chosenColor;
    const RomChoices expected{Timing::classic, std::optional<std::int32_t>(),
                              ProfileChoice{.profile = Profile::superChip11}, chosenColors};
    ASSERT_TRUE(program.romChoices);
    EXPECT_TRUE(*program.romChoices == expected);
    ASSERT_TRUE(loadRomChoices(rom));
    EXPECT_TRUE(*loadRomChoices(rom) == expected);
    EXPECT_TRUE(program.playSettings == PlaySettings{});
    EXPECT_EQ(program.settings.palette(), allRoms);
    EXPECT_EQ(storedText("Profile"), "Automatic");
    EXPECT_EQ(storedText("Timing"), "Automatic");
    EXPECT_EQ(storedText("Pixel color"), std::to_string(allRoms[1]));
    const PlaySettings effective = effectivePlaySettings(program);
    EXPECT_EQ(effective.timing, Timing::classic);
    EXPECT_TRUE(effective.profile == ProfileChoice{.profile = Profile::superChip11});
}

// OK for all roms on a rom with choices of its own: a choice the user left as it showed stays
// the rom's own; one changed holds for every rom, this one included, whose own choice of it goes.
TEST_F(OptionsScopeTest, AllRomsTakesTheChangedChoicesAndTheRomKeepsTheRest) {
    ASSERT_TRUE(storeRomChoices(rom, own));
    loadRom(own);
    dialog.open();
    dialog.pick(idScope, 0);
    dialog.click(idOk);
    EXPECT_TRUE(*program.romChoices == own) << "nothing changed, nothing given up";
    EXPECT_TRUE(*loadRomChoices(rom) == own);
    EXPECT_TRUE(program.playSettings == PlaySettings{});
    EXPECT_EQ(program.settings.palette(), Settings{}.palette());

    ScriptedDialog changed(optionsDialogProc, &program);
    changed.open();
    changed.pick(idScope, 0);
    changed.pick(idProfile, profileIndex(Profile::xoChip));
    changed.nextChoice = chosenColorRef;
    changed.click(idChangeColor);
    changed.click(idOk);
    const RomChoices kept{.timing = Timing::classic,
                          .instructionsPerFrame = std::optional<std::int32_t>(42)};
    ASSERT_TRUE(program.romChoices);
    EXPECT_TRUE(*program.romChoices == kept);
    EXPECT_TRUE(*loadRomChoices(rom) == kept);
    EXPECT_TRUE(program.playSettings.profile == ProfileChoice{.profile = Profile::xoChip});
    EXPECT_EQ(storedText("Profile"), "xochip");
    Palette newColors = ownColors;
    newColors[1] = chosenColor;
    EXPECT_EQ(program.settings.palette(), newColors) << "the colours shown are for all roms now";

    // The last own choices changed for all roms: the rom has none left, and no file.
    ScriptedDialog last(optionsDialogProc, &program);
    last.open();
    last.pick(idScope, 0);
    last.pick(idTiming, 1);
    last.typeNumber(idInstructionsValue, 43);
    last.click(idOk);
    EXPECT_FALSE(program.romChoices);
    EXPECT_FALSE(std::filesystem::exists(romChoicesFile(rom)));
    EXPECT_EQ(program.playSettings.instructionsPerFrame, std::optional<std::int32_t>(43));
}

TEST_F(OptionsScopeTest, TheDatabasesSettingsButtonRemovesTheRomsOwnAtOnce) {
    ASSERT_TRUE(storeRomChoices(rom, own));
    loadRom(own);
    dialog.open();
    EXPECT_EQ(program.settings.palette(), ownColors);
    dialog.click(idUseDatabaseSettings);
    EXPECT_FALSE(std::filesystem::exists(romChoicesFile(rom)));
    EXPECT_FALSE(program.romChoices);
    EXPECT_EQ(dialog.combos[idScope].selection, 0);
    EXPECT_FALSE(dialog.isEnabled(idUseDatabaseSettings));
    EXPECT_EQ(dialog.combos[idProfile].selection, 0) << "the settings for all roms show";
    EXPECT_EQ(dialog.combos[idTiming].selection, 2);
    EXPECT_EQ(program.settings.palette(), Settings{}.palette());
    EXPECT_TRUE(dialog.boxes.empty());
    dialog.click(idCancel);
    EXPECT_FALSE(program.romChoices) << "Cancel does not bring them back";
    EXPECT_EQ(program.settings.palette(), Settings{}.palette());
}

TEST_F(OptionsScopeTest, CancelAndTheCloseBoxGiveTheRomItsOwnColoursBack) {
    for (bool viaCloseBox : {false, true}) {
        loadRom(own);
        ScriptedDialog cancelled(optionsDialogProc, &program);
        cancelled.open();
        cancelled.nextChoice = chosenColorRef;
        cancelled.click(idChangeBackground);
        EXPECT_EQ(program.settings.backgroundColor, chosenColor);
        viaCloseBox ? cancelled.closeBox() : cancelled.click(idCancel);
        ASSERT_TRUE(program.romChoices);
        EXPECT_TRUE(*program.romChoices == own);
        EXPECT_EQ(program.settings.palette(), Settings{}.palette());
        EXPECT_FALSE(std::filesystem::exists(romChoicesFile(rom)));
    }
}

// A file that cannot be read is no choices, and stays as it is through OK for all roms; OK for
// this rom replaces it, keeping it aside.
TEST_F(OptionsScopeTest, ADamagedFileIsReplacedOnlyWhenTheUserConfirmsThisRomOnly) {
    const std::string file = romChoicesFile(rom);
    const std::string damaged = "[Values\nProfile=\xff\xfe";
    writeFile(file, damaged);
    loadRom(loadRomChoices(rom));
    EXPECT_FALSE(program.romChoices);
    dialog.open();
    EXPECT_EQ(dialog.combos[idScope].selection, 0);
    dialog.pick(idTiming, 1);
    dialog.click(idOk);
    EXPECT_EQ(readFile(file), damaged);

    ScriptedDialog confirmed(optionsDialogProc, &program);
    confirmed.open();
    confirmed.pick(idScope, 1);
    confirmed.click(idOk);
    EXPECT_EQ(readFile(file + ".broken"), damaged);
    ASSERT_TRUE(loadRomChoices(rom));
    EXPECT_EQ(loadRomChoices(rom)->timing, std::optional<TimingChoice>(Timing::realTime));
}

// The command line holds for the run over the rom's own choices too: a choice left at its
// override keeps the override, and the rom keeps under it what it ran with before.
TEST_F(OptionsScopeTest, ThisRomOnlyLeavesTheCommandLinesChoicesForTheRun) {
    loadRom(RomChoices{.profile = ProfileChoice{.profile = Profile::chip48}});
    program.playOverrides.profile = ProfileChoice{.profile = Profile::superChip11};
    program.playOverrides.timing = Timing::realTime;
    dialog.open();
    EXPECT_EQ(dialog.combos[idProfile].selection, profileIndex(Profile::superChip11));
    dialog.pick(idTiming, 0);
    dialog.click(idOk);
    ASSERT_TRUE(program.romChoices);
    EXPECT_TRUE(program.romChoices->profile == ProfileChoice{.profile = Profile::chip48});
    EXPECT_EQ(program.romChoices->timing, std::optional<TimingChoice>(Timing::classic));
    EXPECT_TRUE(program.playOverrides.profile == ProfileChoice{.profile = Profile::superChip11});
    EXPECT_FALSE(program.playOverrides.timing) << "a changed choice ends its override";
    EXPECT_TRUE(effectivePlaySettings(program).profile ==
                ProfileChoice{.profile = Profile::superChip11});
}

// A file that cannot be written: the user is told, over the dialog.
TEST_F(OptionsScopeTest, AFailedWriteOfTheRomsFileIsTold) {
    loadRom(std::nullopt);
    writeFile(root + "/Brannick/roms", "a file where the folder would be");
    dialog.open();
    dialog.pick(idScope, 1);
    dialog.click(idOk);
    ASSERT_EQ(dialog.boxes.size(), 1u);
    EXPECT_NE(dialog.boxes[0].text.find("this rom's settings"), std::string::npos);
}

// The key map goes with "This rom only": the map in effect becomes the rom's own, which keeps it
// through OK for all roms even when no other choice of its own is left, and "Use the database's
// settings" gives the rom the map for all roms again.
TEST_F(OptionsScopeTest, TheKeyMapBecomesTheRomsOwnWithThisRomOnly) {
    librarySetup.registryKey = settingsKey;
    librarySetup.current.bindings.push_back({9, "Key 5", "", "", "Code 14", SDL_SCANCODE_K, {}});
    loadRom(std::nullopt);
    dialog.open();
    dialog.click(idOk);
    EXPECT_FALSE(program.romKeyMap) << "all roms: the key map stays the one for all roms";
    EXPECT_FALSE(std::filesystem::exists(romChoicesFile(rom)));

    ScriptedDialog thisRom(optionsDialogProc, &program);
    thisRom.open();
    thisRom.pick(idScope, 1);
    thisRom.click(idOk);
    EXPECT_TRUE(program.romKeyMap);
    EXPECT_TRUE(romFileHasKeyMap());
    EXPECT_EQ(controlMapKey(), romChoicesKey(rom)) << "the key screen now changes the rom's map";

    // Every choice changed for all roms: the rom keeps its key map, and so its settings.
    ScriptedDialog allRoms(optionsDialogProc, &program);
    allRoms.open();
    EXPECT_EQ(allRoms.combos[idScope].selection, 1);
    allRoms.pick(idScope, 0);
    allRoms.pick(idTiming, 0);
    allRoms.pick(idProfile, profileIndex(Profile::modernChip8));
    allRoms.clickCheckBox(idInstructionsAutomatic);
    allRoms.nextChoice = chosenColorRef;
    allRoms.click(idChangeColor);
    allRoms.click(idOk);
    EXPECT_FALSE(program.romChoices);
    EXPECT_TRUE(program.ownRomSettings());
    EXPECT_TRUE(romFileHasKeyMap());
    EXPECT_FALSE(loadRomChoices(rom));

    ScriptedDialog database(optionsDialogProc, &program);
    database.open();
    EXPECT_TRUE(database.isEnabled(idUseDatabaseSettings));
    database.click(idUseDatabaseSettings);
    EXPECT_FALSE(program.ownRomSettings());
    EXPECT_FALSE(std::filesystem::exists(romChoicesFile(rom)));
    EXPECT_EQ(controlMapKey(), settingsKey);
}

} // namespace
