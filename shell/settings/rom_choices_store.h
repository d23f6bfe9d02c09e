#pragma once

#include "play/rom_choices.h"
#include "play/sha1.h"

#include <optional>
#include <string>

// Where the desktop keeps each rom's own settings: one file per rom, named by its SHA-1, in the
// settings file's own form, $XDG_CONFIG_HOME/Brannick/roms/<sha1>.conf. It is written only when
// the user confirms choices for the rom, through the same atomic replacement as the settings
// file, and removed when the user gives the rom back to the database's settings.

// The key of `sha1`'s own settings, which also keeps the rom's own key map (group "Key map",
// the input library's), and its file, for messages and tests.
std::string romChoicesKey(const Sha1Digest& sha1);
std::string romChoicesFile(const Sha1Digest& sha1);

// The rom's own choices; nothing when it has none, or its file cannot be read or parsed (which
// is then left as it is until the user confirms new choices, and kept aside by that write).
std::optional<RomChoices> loadRomChoices(const Sha1Digest& sha1);

// Replaces the rom's file with `choices` in one write; the file is removed when `choices` holds
// nothing. False when the file could not be written or removed, which then stays as it was.
bool storeRomChoices(const Sha1Digest& sha1, const RomChoices& choices);

// Empties the rom's choices and keeps the rest of its file, its key map. False when the file
// could not be written.
bool clearRomChoices(const Sha1Digest& sha1);

// Removes the rom's file, its key map with it. True when none is left.
bool forgetRomChoices(const Sha1Digest& sha1);
