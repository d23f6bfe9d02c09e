/*
 * Reads the options from one registry key into the shared `settings` and `playSettings` and into
 * the sound and scaling parts, and writes them back from there. A load turns down a negative delay
 * or a volume above 100; a save gathers all eight values and sends them in one call, changed or
 * not. The delay to save is passed in, and saveSettings does not put it into `settings`.
 */
#include "shell/settings_store.h"

#include "core/settings.h"
#include "platform/dialogs/template_dialog.h"
#include "platform/graphics/scaling.h"
#include "platform/registry/registry.h"
#include "platform/sound/volume.h"
#include "shell/play_settings.h"

#include <string>

namespace {

// The names are the link between a save and the next load, so both have to use the same ones.
constexpr const char* delayValue = "Register delay";
constexpr const char* colorValue = "Pixel color";
constexpr const char* timingValue = "Timing";
constexpr const char* instructionsValue = "Instructions per frame";
constexpr const char* profileValue = "Profile";
constexpr const char* fallbackValue = "Fallback profile";
constexpr const char* volumeValue = "Volume";
constexpr const char* scalingValue = "Whole-number scaling";
constexpr const char* saveFailure =
    "Failed to save the options! Make sure you have proper write permissions in the registry!";

// While automatic is set, the profile beside it is not stored.
std::string profileText(const ProfileChoice& choice) {
    return std::string(choice.automatic ? automaticText : profileInfo(choice.profile).name);
}

// Each of these stands on its own: a value missing or unreadable is its default alone.
PlaySettings loadPlaySettings(RegistryKey* key) {
    PlaySettings loaded;
    std::string text;
    if (regQueryString(key, "Values", timingValue, &text)) {
        // A text that timingFromText does not know gives no value, and the one `loaded` was built
        // with stays.
        loaded.timing = timingFromText(text).value_or(loaded.timing);
    }
    // The automatic text skips the parse and leaves the field at its start value.
    if (regQueryString(key, "Values", instructionsValue, &text) && text != automaticText) {
        loaded.instructionsPerFrame = instructionsPerFrameFromText(text);
    }
    if (regQueryString(key, "Values", profileValue, &text)) {
        loaded.profile = profileChoiceFromText(text, automaticText).value_or(loaded.profile);
    }
    if (regQueryString(key, "Values", fallbackValue, &text)) {
        loaded.fallbackProfile = profileFromName(text).value_or(loaded.fallbackProfile);
    }
    return loaded;
}

} // namespace

void loadSettings() {
    RegistryKey* key = regOpenKey(settingsKey);
    // Without a key nothing below runs, so settings, volume and scaling stay as they were.
    if (key == nullptr) {
        return;
    }
    std::uint32_t delay = 0;
    // The slider cannot store a negative delay; one found in the file was put there by hand and
    // would stop the timers, so it counts as unreadable.
    if (regQueryDword(key, delayValue, &delay) && static_cast<std::int32_t>(delay) >= 0) {
        settings.registerDelay = static_cast<std::int32_t>(delay);
    }
    std::uint32_t color = 0;
    if (regQueryDword(key, colorValue, &color)) {
        settings.pixelColor = color;
    } else {
        // The delay goes back too, even if it was read well: a stored 20 without a colour is
        // dropped.
        settings.registerDelay = Settings::defaultRegisterDelay;
        settings.pixelColor = Settings::defaultPixelColor;
    }
    // Replaces the whole of playSettings, so a value not stored returns to its default instead of
    // keeping what was set.
    playSettings = loadPlaySettings(key);
    std::uint32_t volume = 0;
    // A stored 100 is still used; 101 or a missing value gives defaultVolume.
    setSoundVolume(regQueryDword(key, volumeValue, &volume) && volume <= 100
                       ? static_cast<int>(volume)
                       : defaultVolume);
    std::uint32_t wholeNumber = 0;
    // Only a stored 1 turns scaling on; a missing value or a 2 turns it off.
    graphicsSetWholeNumberScaling(regQueryDword(key, scalingValue, &wholeNumber) &&
                                  wholeNumber == 1);
    regCloseKey(key);
}

void saveSettings(std::int32_t delay, DialogWindow& owner) {
    RegistryKey* key = regCreateKey(settingsKey);
    if (key == nullptr) {
        owner.messageBox(saveFailure, "Tavik", BoxIcon::Error);
        return;
    }
    // One write for all, so that a crash never leaves a new delay beside an old colour.
    const PlaySettings& play = playSettings;
    // Numbers go out as decimal text, the delay through an unsigned cast that leaves 0 and above
    // unchanged.
    const bool written =
        regSetValues(key, {{delayValue, std::to_string(static_cast<std::uint32_t>(delay))},
                           {colorValue, std::to_string(settings.pixelColor)},
                           {timingValue, std::string(timingText(play.timing))},
                           {instructionsValue, play.instructionsPerFrame
                                                   ? std::to_string(*play.instructionsPerFrame)
                                                   : std::string(automaticText)},
                           {profileValue, profileText(play.profile)},
                           {fallbackValue, std::string(profileInfo(play.fallbackProfile).name)},
                           {volumeValue, std::to_string(soundVolume())},
                           {scalingValue, graphicsWholeNumberScaling() ? "1" : "0"}});
    // There is no return here, so the key is closed after a failed write as well.
    if (!written) {
        owner.messageBox(saveFailure, "Tavik", BoxIcon::Error);
    }
    regCloseKey(key);
}
