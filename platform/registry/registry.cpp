#include "platform/registry/registry.h"

#include <cstdlib>
#include <glib.h>

struct RegistryKey {
    std::string filePath;
    GKeyFile* values;
};

namespace {

constexpr const char* valuesGroup = "Values";
constexpr const char* keyRoot = "Software\\";
constexpr GKeyFileFlags loadFlags =
    static_cast<GKeyFileFlags>(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS);

// XDG_CONFIG_HOME is read on every call rather than through GLib, which caches it for the
// process: the tests move it between cases.
std::string configHome() {
    const char* home = std::getenv("XDG_CONFIG_HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    const char* user = std::getenv("HOME");
    return std::string(user != nullptr && user[0] != '\0' ? user : g_get_home_dir()) + "/.config";
}

enum class LoadFailure { None, Missing, Unparsable, Unreadable };

GKeyFile* loadKeyFile(const std::string& filePath, LoadFailure* failure = nullptr) {
    GKeyFile* file = g_key_file_new();
    GError* error = nullptr;
    if (g_key_file_load_from_file(file, filePath.c_str(), loadFlags, &error)) {
        if (failure != nullptr) {
            *failure = LoadFailure::None;
        }
        return file;
    }
    if (failure != nullptr) {
        *failure = error->domain == G_KEY_FILE_ERROR ? LoadFailure::Unparsable
                   : g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT)
                       ? LoadFailure::Missing
                       : LoadFailure::Unreadable;
    }
    g_error_free(error);
    g_key_file_free(file);
    return nullptr;
}

GKeyFile* copyKeyFile(GKeyFile* source) {
    gsize length = 0;
    gchar* data = g_key_file_to_data(source, &length, nullptr);
    GKeyFile* copy = g_key_file_new();
    g_key_file_load_from_data(copy, data, length, loadFlags, nullptr);
    g_free(data);
    return copy;
}

bool writeKeyFile(const std::string& filePath, GKeyFile* file) {
    gchar* directory = g_path_get_dirname(filePath.c_str());
    bool made = g_mkdir_with_parents(directory, 0700) == 0;
    g_free(directory);
    if (!made) {
        return false;
    }
    gsize length = 0;
    gchar* data = g_key_file_to_data(file, &length, nullptr);
    bool written =
        g_file_set_contents_full(filePath.c_str(), data, static_cast<gssize>(length),
                                 static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT |
                                                                    G_FILE_SET_CONTENTS_DURABLE),
                                 0600, nullptr);
    g_free(data);
    return written;
}

// Applies `change` to the file as it is on disk now, so that groups written meanwhile through
// another handle (the input library keeps its own) survive, and adopts the result only once it
// is safely written: a failed write leaves both the file and the handle as they were.
template <typename Change>
bool writeChange(RegistryKey* key, Change change) {
    GKeyFile* fresh = loadKeyFile(key->filePath);
    if (fresh == nullptr) {
        fresh = copyKeyFile(key->values);
    }
    change(fresh);
    if (!writeKeyFile(key->filePath, fresh)) {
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
    return configHome() + "/" + relative + ".conf";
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
    // A file that exists but cannot be read (no permission, a directory in its place) may hold
    // what someone else stored: it is never replaced.
    if (failure == LoadFailure::Unreadable) {
        return nullptr;
    }
    values = g_key_file_new();
    if (!writeKeyFile(filePath, values)) {
        g_key_file_free(values);
        return nullptr;
    }
    return new RegistryKey{filePath, values};
}

void regCloseKey(RegistryKey* key) {
    if (key == nullptr) {
        return;
    }
    g_key_file_free(key->values);
    delete key;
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
    std::string text = std::to_string(value);
    return writeChange(
        key, [&](GKeyFile* file) { g_key_file_set_value(file, valuesGroup, name, text.c_str()); });
}

bool regSetString(RegistryKey* key, const char* name, const char* text) {
    return writeChange(
        key, [&](GKeyFile* file) { g_key_file_set_string(file, valuesGroup, name, text); });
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

bool regSetGroup(RegistryKey* key, const char* group,
                 const std::vector<std::pair<std::string, std::string>>& entries) {
    return writeChange(key, [&](GKeyFile* file) {
        g_key_file_remove_group(file, group, nullptr);
        for (const auto& [name, text] : entries) {
            g_key_file_set_string(file, group, name.c_str(), text.c_str());
        }
    });
}
