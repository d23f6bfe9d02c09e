#include "shell/settings_store.h"

#include "core/settings.h"
#include "platform/dialogs/template_dialog.h"
#include "platform/registry/registry.h"

#include <string>

namespace {

constexpr const char* delayValue = "Register delay";
constexpr const char* colorValue = "Pixel color";
constexpr const char* saveFailure =
    "Failed to save the options! Make sure you have proper write permissions in the registry!";

} // namespace

void loadSettings() {
    RegistryKey* key = regOpenKey(settingsKey);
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
        settings.registerDelay = Settings::defaultRegisterDelay;
        settings.pixelColor = Settings::defaultPixelColor;
    }
    regCloseKey(key);
}

void saveSettings(std::int32_t delay, DialogWindow& owner) {
    RegistryKey* key = regCreateKey(settingsKey);
    if (key == nullptr) {
        owner.messageBox(saveFailure, "Tavik", BoxIcon::Error);
        return;
    }
    // One write for both, so that a crash never leaves a new delay beside an old colour.
    const bool written =
        regSetValues(key, {{delayValue, std::to_string(static_cast<std::uint32_t>(delay))},
                           {colorValue, std::to_string(settings.pixelColor)}});
    if (!written) {
        owner.messageBox(saveFailure, "Tavik", BoxIcon::Error);
    }
    regCloseKey(key);
}
