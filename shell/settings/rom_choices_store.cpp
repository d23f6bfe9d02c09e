/*
 * Keeps one registry key per rom, named by its SHA-1, with the choices in the group "Values".
 * Loading reads that group name by name; storing replaces it whole, and the key's other groups are
 * not named here.
 */
#include "shell/settings/rom_choices_store.h"

#include "platform/registry/registry.h"

std::string romChoicesKey(const Sha1Digest& sha1) {
    return "Software\\Brannick\\roms\\" + sha1Hex(sha1);
}

std::string romChoicesFile(const Sha1Digest& sha1) {
    return regKeyFilePath(romChoicesKey(sha1).c_str());
}

std::optional<RomChoices> loadRomChoices(const Sha1Digest& sha1) {
    RegistryKey* key = regOpenKey(romChoicesKey(sha1).c_str());
    if (key == nullptr) {
        return std::nullopt;
    }
    const std::optional<RomChoices> choices =
        romChoicesFromEntries([key](const char* name) -> std::optional<std::string> {
            std::string text;
            if (!regQueryString(key, "Values", name, &text)) {
                return std::nullopt;
            }
            return text;
        });
    regCloseKey(key);
    return choices;
}

bool storeRomChoices(const Sha1Digest& sha1, const RomChoices& choices) {
    // This takes the key map along with the file, so a caller that wants to keep the map uses
    // clearRomChoices.
    if (choices.empty()) {
        return forgetRomChoices(sha1);
    }
    RegistryKey* key = regCreateKey(romChoicesKey(sha1).c_str());
    // The whole group at once, so that no choice of an earlier save outlives this one.
    const bool written = key != nullptr && regSetGroup(key, "Values", romChoicesEntries(choices));
    // Also reached when the key could not be created; written is then already false.
    regCloseKey(key);
    return written;
}

bool clearRomChoices(const Sha1Digest& sha1) {
    RegistryKey* key = regCreateKey(romChoicesKey(sha1).c_str());
    // An empty group instead of a deleted key, since deleting would lose the key map.
    const bool written = key != nullptr && regSetGroup(key, "Values", {});
    regCloseKey(key);
    return written;
}

bool forgetRomChoices(const Sha1Digest& sha1) {
    return regDeleteKey(romChoicesKey(sha1).c_str());
}
