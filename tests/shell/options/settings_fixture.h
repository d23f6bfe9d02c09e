#pragma once

#include "platform/registry/registry.h"
#include "shell/app/program.h"
#include "shell/settings/settings_store.h"
#include "tests/support/config_home.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// A test of the settings and the Options dialog: a temporary config home, a program of its
// own whose settings they fill, show and change, and reads of what the settings file stores.
class SettingsTest : public ConfigHomeTest {
  protected:
    std::unique_ptr<Program> ownedProgram = std::make_unique<Program>();
    Program& program = *ownedProgram;

    // The number the settings file stores under `name`; none when it stores nothing there.
    std::optional<std::uint32_t> stored(const char* name) {
        RegistryKey* key = regOpenKey(settingsKey);
        if (key == nullptr) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        const bool found = regQueryDword(key, name, &value);
        regCloseKey(key);
        return found ? std::optional(value) : std::nullopt;
    }

    // The text the settings file stores under `name`; none when it stores nothing there.
    std::optional<std::string> storedText(const char* name) {
        RegistryKey* key = regOpenKey(settingsKey);
        if (key == nullptr) {
            return std::nullopt;
        }
        std::string text;
        const bool found = regQueryString(key, "Values", name, &text);
        regCloseKey(key);
        return found ? std::optional(text) : std::nullopt;
    }
};
