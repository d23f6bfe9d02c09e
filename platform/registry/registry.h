#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A registry key "Software\Org\App" of the current user, kept as the key file
// $XDG_CONFIG_HOME/Org/App.conf (~/.config when XDG_CONFIG_HOME is unset). The key's own
// values live in the group [Values]; other readers of the key (the input library) keep groups
// of their own in the same file.
//
// Reading never blocks: anything but a regular file (a FIFO, a device, a directory) counts as
// a file that cannot be read. Every write is one atomic replacement of the file as it is on
// disk at that moment with the write's own change applied, under a lock that other processes
// writing the same file take as well, so that no write undoes another's; a write that cannot
// get the lock within a moment fails. A failed write leaves the file as it was and no
// temporary file behind. A file that is a symbolic link is replaced at the link's target and
// the link stays; a file that exists keeps its permission bits. Groups and entries keep their
// order.
//
// A file that exists but cannot be read or parsed is never destroyed: the first write that
// replaces it first keeps it beside itself as "<file>.broken" (or "<file>.broken.2" and so on
// when that name is taken: an older broken file is never replaced) and says so on standard
// error; the new file then gets 0600.

struct RegistryKey;

// Opens an existing key. Null when there is no file yet or it cannot be read or parsed.
RegistryKey* regOpenKey(const char* path);

// Opens the key, creating it (its directory and an empty file) when there is no file yet. A
// file that exists but cannot be read or parsed is left as it is until the first write: the key
// then starts empty. Null when the key can be neither opened nor created.
RegistryKey* regCreateKey(const char* path);

void regCloseKey(RegistryKey* key);

// True when the last write of this thread failed because another process held the file's
// lock for the whole wait (two seconds).
bool regLastWriteBusy();

// A 32-bit value of the key. False when it is missing or not a number that fits 32 bits.
bool regQueryDword(RegistryKey* key, const char* name, std::uint32_t* value);

// Stores a 32-bit value and writes the file at once. False when the file could not be written;
// what was stored before is then kept.
bool regSetDword(RegistryKey* key, const char* name, std::uint32_t value);

// Stores a text value in [Values] and writes the file at once, as regSetDword does.
bool regSetString(RegistryKey* key, const char* name, const char* text);

// Stores several values in [Values] (name, text pairs; a 32-bit value as its decimal text) in
// one write, so that they are replaced together or not at all.
bool regSetValues(RegistryKey* key, const std::vector<std::pair<std::string, std::string>>& values);

// A text value in a group; "Values" is the key's own. False when missing.
bool regQueryString(RegistryKey* key, const char* group, const char* name, std::string* value);

// Replaces the entries of a group of the caller's own with `entries` (name, text pairs) and
// writes the file at once; the group keeps its place in the file. False when the file could
// not be written.
bool regSetGroup(RegistryKey* key, const char* group,
                 const std::vector<std::pair<std::string, std::string>>& entries);

// Removes the key's file under its lock, so that no write of another process puts it back
// half-way. A file that cannot be read goes as well: removing is what the user asked. True
// when no file is left, also when there was none.
bool regDeleteKey(const char* path);

// The file that stands for `path`, for messages and tests.
std::string regKeyFilePath(const char* path);
