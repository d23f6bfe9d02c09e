#pragma once

// The shell's settings part: the user's settings and the play settings with this run's
// overrides, their store in the settings file, the settings kept for one rom, the Options
// dialog and its template, the folder the open-file dialog starts in and the window's place.
// It owns how settings are read, shown and written; the values in effect are the program's.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class DialogWindow;
struct Program;
struct RegistryKey;

// What this program last read from the settings file or wrote to it, as the texts it stores
// (value name, text), and the file they belong to. A save writes only the values that differ
// from these, the user's changes, so that what another Tavik stored meanwhile in the others
// stays. The program keeps them.
struct KnownSettingValues {
    using Texts = std::vector<std::pair<std::string, std::string>>;
    std::string file;
    Texts texts;
};

// The key that holds the settings; the input library keeps its key map under it as well.
inline constexpr const char* settingsKey = "Software\\Brannick\\Tavik";

// The settings key, created when its file does not exist yet; null when it cannot be opened or
// created, and for a file that exists but cannot be read, which is left as it is.
RegistryKey* openSettingsKeyForWriting();

// Fills `settings` from the key, once at start-up. A key that cannot be opened (none yet, or a
// file that cannot be parsed) or a "Register delay" that cannot be read, or is below 0, leaves
// the defaults; a "Pixel color" that cannot be read puts both settings back to their defaults.
// "Timing", "Instructions per frame", "Profile" and "Fallback profile" fill `playSettings`, each
// missing or unreadable one with its default. No message either way. What was loaded is what
// the next save compares with.
void loadSettings(Program& program);

// Stores `delay` as "Register delay", the current pixelColor as "Pixel color" and the stored
// `playSettings`, but of these only the ones that differ from what this program last loaded or
// saved (all of them when it knows nothing of the file): they go in one write into the file as
// it is on disk then, so that what another Tavik window saved meanwhile in the others stays.
// Nothing changed, nothing is written. When the key can be neither opened nor created, or the
// write fails, says so in a box over `owner` (another box when another Tavik kept the file
// busy); every value then keeps what was stored.
void saveSettings(Program& program, std::int32_t delay, DialogWindow& owner);
