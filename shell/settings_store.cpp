#include "shell/settings_store.h"

#include "core/settings.h"
#include "platform/dialogs/template_dialog.h"
#include "platform/registry/registry.h"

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
    RegistryKey* key = regOpenKey(settingsKey);
    if (key == nullptr) {
        key = regCreateKey(settingsKey);
    }
    if (key == nullptr) {
        owner.messageBox(saveFailure, "Tavik", BoxIcon::Error);
        return;
    }
    const bool delayWritten = regSetDword(key, delayValue, static_cast<std::uint32_t>(delay));
    const bool colorWritten = regSetDword(key, colorValue, settings.pixelColor);
    if (!delayWritten || !colorWritten) {
        owner.messageBox(saveFailure, "Tavik", BoxIcon::Error);
    }
    regCloseKey(key);
}
