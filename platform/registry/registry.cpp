#include "platform/registry/registry.h"

#include "platform/registry/settings_file.h"
#include "platform/registry/user_folders.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <glib.h>
#include <system_error>

struct RegistryKey {
    std::string filePath;
    GKeyFile* values;
};

namespace {

constexpr const char* valuesGroup = "Values";
constexpr const char* keyRoot = "Software\\";
constexpr GKeyFileFlags loadFlags =
    static_cast<GKeyFileFlags>(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS);

enum class LoadFailure { None, Missing, Unparsable, Unreadable };

GKeyFile* loadKeyFile(const std::string& filePath, LoadFailure* failure = nullptr) {
    LoadFailure result = LoadFailure::None;
    std::string contents;
    GKeyFile* file = nullptr;
    switch (readSettingsFile(filePath, &contents)) {
    case ReadResult::Missing:
        result = LoadFailure::Missing;
        break;
    case ReadResult::Unreadable:
    case ReadResult::TooLarge:
        result = LoadFailure::Unreadable;
        break;
    case ReadResult::Read:
        file = g_key_file_new();
        if (!g_key_file_load_from_data(file, contents.data(), contents.size(), loadFlags,
                                       nullptr)) {
            g_key_file_free(file);
            file = nullptr;
            result = LoadFailure::Unparsable;
        }
        break;
    }
    if (failure != nullptr) {
        *failure = result;
    }
    return file;
}

GKeyFile* copyKeyFile(GKeyFile* source) {
    gsize length = 0;
    gchar* data = g_key_file_to_data(source, &length, nullptr);
    GKeyFile* copy = g_key_file_new();
    g_key_file_load_from_data(copy, data, length, loadFlags, nullptr);
    g_free(data);
    return copy;
}

bool writeKeyFile(const std::string& filePath, GKeyFile* file, bool keepOldAsBroken) {
    gsize length = 0;
    gchar* data = g_key_file_to_data(file, &length, nullptr);
    bool written = replaceSettingsFile(filePath, std::string(data, length), keepOldAsBroken);
    g_free(data);
    return written;
}

thread_local bool lastWriteBusy = false;

// Applies `change` to the file as it is on disk now, under the file's lock, so that what other
// handles and other processes wrote meanwhile (the input library keeps a group of its own, a
// second window its own values) survives, and adopts the result only once it is safely
// written: a failed write leaves both the file and the handle as they were. A file on disk
// that cannot be read or parsed is kept aside by the write that replaces it.
template <typename Change>
bool writeChange(RegistryKey* key, Change change) {
    SettingsFileLock lock(key->filePath);
    lastWriteBusy = lock.busy();
    if (!lock.held()) {
        return false;
    }
    LoadFailure failure = LoadFailure::None;
    GKeyFile* fresh = loadKeyFile(key->filePath, &failure);
    if (fresh == nullptr) {
        fresh = copyKeyFile(key->values);
    }
    change(fresh);
    const bool broken = failure == LoadFailure::Unparsable || failure == LoadFailure::Unreadable;
    if (!writeKeyFile(key->filePath, fresh, broken)) {
        g_key_file_free(fresh);
        return false;
    }
    g_key_file_free(key->values);
    key->values = fresh;
    return true;
}

bool parseDword(const gchar* text, std::uint32_t* value) {
    guint64 unsignedValue = 0;
    gint64 signedValue = 0;
    if (g_str_has_prefix(text, "0x") || g_str_has_prefix(text, "0X")) {
        if (!g_ascii_string_to_unsigned(text + 2, 16, 0, UINT32_MAX, &unsignedValue, nullptr)) {
            return false;
        }
        *value = static_cast<std::uint32_t>(unsignedValue);
        return true;
    }
    if (text[0] == '-') {
        if (!g_ascii_string_to_signed(text, 10, INT32_MIN, -1, &signedValue, nullptr)) {
            return false;
        }
        *value = static_cast<std::uint32_t>(static_cast<std::int32_t>(signedValue));
        return true;
    }
    if (!g_ascii_string_to_unsigned(text, 10, 0, UINT32_MAX, &unsignedValue, nullptr)) {
        return false;
    }
    *value = static_cast<std::uint32_t>(unsignedValue);
    return true;
}

} // namespace

std::string regKeyFilePath(const char* path) {
    std::string relative = path;
    if (relative.rfind(keyRoot, 0) == 0) {
        relative.erase(0, std::string(keyRoot).size());
    }
    for (char& c : relative) {
        if (c == '\\') {
            c = '/';
        }
    }
    return userConfigFolder() + "/" + relative + ".conf";
}

RegistryKey* regOpenKey(const char* path) {
    std::string filePath = regKeyFilePath(path);
    GKeyFile* values = loadKeyFile(filePath);
    if (values == nullptr) {
        return nullptr;
    }
    return new RegistryKey{filePath, values};
}

RegistryKey* regCreateKey(const char* path) {
    std::string filePath = regKeyFilePath(path);
    LoadFailure failure = LoadFailure::None;
    GKeyFile* values = loadKeyFile(filePath, &failure);
    if (values != nullptr) {
        return new RegistryKey{filePath, values};
    }
    auto* key = new RegistryKey{filePath, g_key_file_new()};
    // A file that exists but cannot be read may hold what someone wrote by hand: it stays as it
    // is until a write replaces it, and that write keeps it aside. A missing one is made empty;
    // one that another process made meanwhile is written back as it is.
    if (failure == LoadFailure::Missing && !writeChange(key, [](GKeyFile*) {})) {
        regCloseKey(key);
        return nullptr;
    }
    return key;
}

void regCloseKey(RegistryKey* key) {
    if (key == nullptr) {
        return;
    }
    g_key_file_free(key->values);
    delete key;
}

bool regLastWriteBusy() {
    return lastWriteBusy;
}

bool regQueryDword(RegistryKey* key, const char* name, std::uint32_t* value) {
    gchar* text = g_key_file_get_value(key->values, valuesGroup, name, nullptr);
    if (text == nullptr) {
        return false;
    }
    bool parsed = parseDword(g_strstrip(text), value);
    g_free(text);
    return parsed;
}

bool regSetDword(RegistryKey* key, const char* name, std::uint32_t value) {
    return regSetValues(key, {{name, std::to_string(value)}});
}

bool regSetString(RegistryKey* key, const char* name, const char* text) {
    return regSetValues(key, {{name, text}});
}

bool regSetValues(RegistryKey* key,
                  const std::vector<std::pair<std::string, std::string>>& values) {
    return writeChange(key, [&](GKeyFile* file) {
        for (const auto& [name, text] : values) {
            g_key_file_set_string(file, valuesGroup, name.c_str(), text.c_str());
        }
    });
}

bool regQueryString(RegistryKey* key, const char* group, const char* name, std::string* value) {
    gchar* text = g_key_file_get_string(key->values, group, name, nullptr);
    if (text == nullptr) {
        return false;
    }
    *value = text;
    g_free(text);
    return true;
}

// The group's entries are replaced where they stand: removing the group and adding it again
// would move it to the end of the file, and a group that then comes first is read by GLib
// with rules of its own (its "Encoding" entry must name UTF-8).
bool regSetGroup(RegistryKey* key, const char* group,
                 const std::vector<std::pair<std::string, std::string>>& entries) {
    return writeChange(key, [&](GKeyFile* file) {
        gchar** names = g_key_file_get_keys(file, group, nullptr, nullptr);
        for (gchar** name = names; name != nullptr && *name != nullptr; ++name) {
            bool kept = std::any_of(entries.begin(), entries.end(),
                                    [&](const auto& entry) { return entry.first == *name; });
            if (!kept) {
                g_key_file_remove_key(file, group, *name, nullptr);
            }
        }
        g_strfreev(names);
        for (const auto& [name, text] : entries) {
            g_key_file_set_string(file, group, name.c_str(), text.c_str());
        }
    });
}

bool regDeleteKey(const char* path) {
    const std::string filePath = regKeyFilePath(path);
    SettingsFileLock lock(filePath);
    lastWriteBusy = lock.busy();
    if (!lock.held()) {
        return false;
    }
    std::error_code failed;
    std::filesystem::remove(filePath, failed);
    return !failed;
}
