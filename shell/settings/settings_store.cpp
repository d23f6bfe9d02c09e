/*
 * Moves the user's options between the registry key and the running program. Loading reads the
 * values, turns down those out of range and puts the rest in the program's settings or in the
 * sound, scaling, fault message and flicker parts; saving reads those same places back through
 * valueTexts. The texts last loaded or written stay in program.knownSettings, and saveSettings
 * compares with them to write just the differences. loadSettings therefore has to run first for a
 * save to have something to compare with.
 */
#include "shell/settings/settings_store.h"

#include "platform/dialogs/template_dialog.h"
#include "platform/graphics/scaling.h"
#include "platform/registry/registry.h"
#include "platform/sound/volume.h"
#include "presentation/critical_message.h"
#include "presentation/steady_frames.h"
#include "shell/app/program.h"
#include "shell/settings/play_settings.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// Loading and saving share these names, so a changed name leaves what was stored under the old one
// unread.
constexpr const char* delayValue = "Register delay";
constexpr const char* colorValue = "Pixel color";
constexpr const char* timingValue = "Timing";
constexpr const char* instructionsValue = "Instructions per frame";
constexpr const char* profileValue = "Profile";
constexpr const char* fallbackValue = "Fallback profile";
constexpr const char* volumeValue = "Volume";
constexpr const char* scalingValue = "Whole-number scaling";
constexpr const char* keepFlagsValue = "Keep flag registers";
// Keep flag registers is stored as these words, while the switches that go through onText are 1 or
// 0.
constexpr const char* yesText = "Yes";
constexpr const char* noText = "No";
constexpr const char* faultValue = "Return to the menu after a fault";
constexpr const char* backgroundValue = "Background color";
constexpr const char* plane2Value = "Plane 2 color";
constexpr const char* bothPlanesValue = "Both planes color";
constexpr const char* romColorsValue = "Use rom colors";
constexpr const char* flickerValue = "Reduce flicker";
constexpr const char* buzzerValue = "Show rom buzzer colors";
constexpr const char* saveFailure =
    "Failed to save the options! Make sure you have proper write permissions in the registry!";
constexpr const char* busyFailure =
    "Failed to save the options! Another Tavik window kept the settings file busy; please try "
    "again.";

using ValueTexts = KnownSettingValues::Texts;

// Automatic wins over the profile held beside it, so that profile is not stored while automatic is
// set.
std::string profileText(const ProfileChoice& choice) {
    return std::string(choice.automatic ? automaticText : profileInfo(choice.profile).name);
}

// A switch is stored as 1 or 0, and is on only where the file stores 1.
std::string onText(bool on) {
    return on ? "1" : "0";
}

// A missing value and a stored 2 both give false, so a switch read through here is off unless the
// file says otherwise.
bool storedOn(RegistryKey* key, const char* name) {
    std::uint32_t value = 0;
    return regQueryDword(key, name, &value) && value == 1;
}

// Reduce flicker is stored as 0 (off), 1 (hold, what a stored switch that was on meant) or
// 2 (fade); any other value is off.
FlickerReduction storedFlickerReduction(RegistryKey* key) {
    std::uint32_t value = 0;
    // The range test comes before the cast, so a stored 3 does not become a FlickerReduction that
    // has no name.
    if (!regQueryDword(key, flickerValue, &value) ||
        value > static_cast<std::uint32_t>(FlickerReduction::fade)) {
        return FlickerReduction::off;
    }
    return static_cast<FlickerReduction>(value);
}

// Builds the stored texts from the values in effect, in a fixed order that changedValues relies on
// to compare by index. The delay comes as an argument because it may differ from the one
// program.settings holds. A new option needs an entry here as well as a read in loading, or it is
// not saved.
ValueTexts valueTexts(const Program& program, std::int32_t delay) {
    const PlaySettings& play = program.playSettings;
    return {{delayValue, std::to_string(static_cast<std::uint32_t>(delay))},
            {colorValue, std::to_string(program.settings.pixelColor)},
            {timingValue, std::string(timingText(play.timing))},
            {instructionsValue, play.instructionsPerFrame
                                    ? std::to_string(*play.instructionsPerFrame)
                                    : std::string(automaticText)},
            {profileValue, profileText(play.profile)},
            {fallbackValue, std::string(profileInfo(play.fallbackProfile).name)},
            {volumeValue, std::to_string(soundVolume())},
            {scalingValue, onText(graphicsWholeNumberScaling())},
            {keepFlagsValue, play.keepFlagRegisters ? yesText : noText},
            {faultValue, onText(program.criticalMessage.messageEnd() == MessageEnd::message)},
            {backgroundValue, std::to_string(program.settings.backgroundColor)},
            {plane2Value, std::to_string(program.settings.plane2Color)},
            {bothPlanesValue, std::to_string(program.settings.bothPlanesColor)},
            {romColorsValue, onText(program.settings.useRomColors)},
            {buzzerValue, onText(program.settings.showRomBuzzer)},
            {flickerValue, std::to_string(static_cast<int>(program.steadyFrames.reduction()))}};
}

// The palette's other colours and the rom's colours: each stands on its own, a value missing
// or unreadable keeps its default.
void loadColorSettings(Settings& settings, RegistryKey* key) {
    // Pairs each name with the field it fills, so the loop below writes straight into `settings`.
    const std::pair<const char*, std::uint32_t*> colors[] = {
        {backgroundValue, &settings.backgroundColor},
        {plane2Value, &settings.plane2Color},
        {bothPlanesValue, &settings.bothPlanesColor}};
    for (const auto& [name, color] : colors) {
        std::uint32_t value = 0;
        if (regQueryDword(key, name, &value)) {
            *color = value;
        }
    }
    std::uint32_t use = 0;
    // A number above 1 counts as unreadable here and keeps the default, where storedOn would turn
    // the switch off.
    if (regQueryDword(key, romColorsValue, &use) && use <= 1) {
        settings.useRomColors = use == 1;
    }
    if (regQueryDword(key, buzzerValue, &use) && use <= 1) {
        settings.showRomBuzzer = use == 1;
    }
}

// The values of `texts` that differ from what is known of the file, all of them when nothing
// is known of it.
ValueTexts changedValues(const KnownSettingValues& known, const ValueTexts& texts) {
    // Texts known from another file say nothing about this one, so the full list goes out.
    if (known.file != regKeyFilePath(settingsKey)) {
        return texts;
    }
    ValueTexts changed;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Both lists come from valueTexts, so equal positions hold the same name. If just the
        // pixel colour changed, position 1 differs and the result is that one pair; a position
        // beyond the known list counts as changed.
        if (i >= known.texts.size() || texts[i] != known.texts[i]) {
            changed.push_back(texts[i]);
        }
    }
    return changed;
}

// Each of these stands on its own: a value missing or unreadable is its default alone.
PlaySettings loadPlaySettings(RegistryKey* key) {
    PlaySettings loaded;
    // Reused by the queries below; each use waits for its own query to succeed, so an earlier
    // value is not taken for a later one.
    std::string text;
    if (regQueryString(key, "Values", timingValue, &text)) {
        loaded.timing = timingFromText(text).value_or(loaded.timing);
    }
    // The automatic text is not parsed; the field then keeps the value it starts with.
    if (regQueryString(key, "Values", instructionsValue, &text) && text != automaticText) {
        loaded.instructionsPerFrame = instructionsPerFrameFromText(text);
    }
    if (regQueryString(key, "Values", profileValue, &text)) {
        loaded.profile = profileChoiceFromText(text, automaticText).value_or(loaded.profile);
    }
    if (regQueryString(key, "Values", fallbackValue, &text)) {
        loaded.fallbackProfile = profileFromName(text).value_or(loaded.fallbackProfile);
    }
    // A word other than Yes or No, even yes in small letters, leaves the default.
    if (regQueryString(key, "Values", keepFlagsValue, &text) &&
        (text == yesText || text == noText)) {
        loaded.keepFlagRegisters = text == yesText;
    }
    return loaded;
}

} // namespace

void loadSettings(Program& program) {
    // Set before the key is opened, so that a failed open still leaves a file name beside the
    // texts for a later save to compare.
    program.knownSettings.file = regKeyFilePath(settingsKey);
    RegistryKey* key = regOpenKey(settingsKey);
    if (key == nullptr) {
        // The values in effect count as known, so the next save writes only what has changed from
        // them.
        program.knownSettings.texts = valueTexts(program, program.settings.registerDelay);
        return;
    }
    std::uint32_t delay = 0;
    // The slider cannot store a negative delay; one found in the file was put there by hand and
    // would stop the timers, so it counts as unreadable.
    if (regQueryDword(key, delayValue, &delay) && static_cast<std::int32_t>(delay) >= 0) {
        program.settings.registerDelay = static_cast<std::int32_t>(delay);
    }
    std::uint32_t color = 0;
    if (regQueryDword(key, colorValue, &color)) {
        program.settings.pixelColor = color;
    } else {
        // A missing colour also discards the delay read just above: a stored delay of 20 without a
        // colour ends as the default delay.
        program.settings.registerDelay = Settings::defaultRegisterDelay;
        program.settings.pixelColor = Settings::defaultPixelColor;
    }
    program.playSettings = loadPlaySettings(key);
    std::uint32_t volume = 0;
    // The setter runs either way: a stored 80 is used, while 101 or nothing gives defaultVolume.
    setSoundVolume(regQueryDword(key, volumeValue, &volume) && volume <= 100
                       ? static_cast<int>(volume)
                       : defaultVolume);
    graphicsSetWholeNumberScaling(storedOn(key, scalingValue));
    program.criticalMessage.setMessageEnd(storedOn(key, faultValue) ? MessageEnd::message
                                                                    : MessageEnd::program);
    program.steadyFrames.setReduction(storedFlickerReduction(key));
    loadColorSettings(program.settings, key);
    regCloseKey(key);
    // Taken last, since valueTexts reads volume, scaling, fault message and flicker back from the
    // parts set above. An unreadable value is thus known by what replaced it, not by its text in
    // the file.
    program.knownSettings.texts = valueTexts(program, program.settings.registerDelay);
}

void saveSettings(Program& program, std::int32_t delay, DialogWindow& owner) {
    const ValueTexts texts = valueTexts(program, delay);
    const ValueTexts changed = changedValues(program.knownSettings, texts);
    if (changed.empty()) {
        return;
    }
    RegistryKey* key = regCreateKey(settingsKey);
    // One write for all, so that a crash never leaves a new delay beside an old colour.
    const bool written = key != nullptr && regSetValues(key, changed);
    regCloseKey(key);
    // knownSettings stays as it was on failure, so the next save finds the same differences and
    // tries them again.
    if (!written) {
        owner.messageBox(regLastWriteBusy() ? busyFailure : saveFailure, "Tavik", BoxIcon::Error);
        return;
    }
    // The full list is kept, not just the part written, because changedValues compares position by
    // position.
    program.knownSettings = {regKeyFilePath(settingsKey), texts};
}

RegistryKey* openSettingsKeyForWriting() {
    RegistryKey* key = regOpenKey(settingsKey);
    std::error_code failed;
    // Creation needs the exists call to answer no without an error. If the path cannot be checked,
    // for instance for lack of permission, the result stays null.
    if (key == nullptr && !std::filesystem::exists(regKeyFilePath(settingsKey), failed) &&
        !failed) {
        key = regCreateKey(settingsKey);
    }
    return key;
}
