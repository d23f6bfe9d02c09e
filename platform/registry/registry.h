#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A registry key "Software\Org\App" of the current user, kept as the key file
// $XDG_CONFIG_HOME/Org/App.conf (~/.config when XDG_CONFIG_HOME is unset). The key's own
// values live in the group [Values]; other readers of the key (the input library) keep groups
// of their own in the same file. Every write goes through a temporary file, fsync and rename,
// so a crash never leaves a half-written file.

struct RegistryKey;

// Opens an existing key. Null when there is no file yet or it cannot be read or parsed.
RegistryKey* regOpenKey(const char* path);

// Opens the key, creating it (its directory and an empty file) when it does not exist or
// cannot be parsed. Null when it can be neither opened nor created, and when the file exists
// but cannot be read: that one is left alone.
RegistryKey* regCreateKey(const char* path);

void regCloseKey(RegistryKey* key);

// A 32-bit value of the key. False when it is missing or not a number that fits 32 bits.
bool regQueryDword(RegistryKey* key, const char* name, std::uint32_t* value);

// Stores a 32-bit value and writes the file at once. False when the file could not be written;
// what was stored before is then kept.
bool regSetDword(RegistryKey* key, const char* name, std::uint32_t value);

// Stores a text value of the key and writes the file at once. False when the file could not be
// written; what was stored before is then kept.
bool regSetString(RegistryKey* key, const char* name, const char* text);

// A text value in a group of the caller's own. False when missing.
bool regQueryString(RegistryKey* key, const char* group, const char* name, std::string* value);

// Replaces a whole group of the caller's own with `entries` (name, text pairs) and writes the
// file at once. False when the file could not be written.
bool regSetGroup(RegistryKey* key, const char* group,
                 const std::vector<std::pair<std::string, std::string>>& entries);

// The file that stands for `path`, for messages and tests.
std::string regKeyFilePath(const char* path);
