#pragma once

#include "core/machine.h"
#include "platform/rom_database/rom_database.h"
#include "presentation/palette.h"
#include "shell/play_settings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// What the loaded rom is played with: its profile, its timing and its instructions per frame,
// from the settings in effect and, where they say Automatic, from the rom database; and the
// window's title that names it.

struct RomPlay {
    Profile profile;
    Timing timing;
    std::int32_t instructionsPerFrame; // in real time
};

// The rom database's record of a rom, or nothing for a rom it does not list.
using RomLookup = std::optional<RomInfo> (*)(const std::uint8_t* bytes, std::size_t size);

// Automatic takes the database's profile, else the fallback profile; automatic instructions per
// frame take the database's tick rate for a rom it lists with a profile Tavik runs, else the
// profile's own, within the limits a user may set.
RomPlay resolveRomPlay(const PlaySettings& play, const std::optional<RomInfo>& known);

// "Tavik - " and the database's title of the rom, or else the file name of `path`.
std::string romWindowTitle(const std::optional<RomInfo>& known, const std::string& path);

// The instructions of one real-time frame for the loaded rom.
extern std::int32_t instructionsPerFrame;

// Reads the rom file at `path` and, when it is accepted, resets the program's machine and loads
// it (replaceRomFile, the generator seeded with `seed`). Under an Automatic profile the file may
// fill the largest memory, and the machine takes the profile that the database gives the rom
// before the rom is loaded, so that an XO-CHIP rom gets the 64 KiB it needs; a refused rom
// leaves the machine's profile as it was.
bool replaceRomForPlay(const char* path, std::uint32_t seed);

// A rom at `path` was just accepted into `machine`: it is looked up by its bytes, the machine
// is given its profile and timing, and, with an Automatic profile, the window the rom's title.
void playAcceptedRom(const char* path);

// The settings changed: the loaded rom plays on with them, as it was looked up, and the title
// follows the profile setting.
void applyPlaySettings();

// The colours the display is drawn in: the user's palette, or, under an Automatic profile with
// "Use the rom's colours" on, the colours the database gives the loaded rom in their place.
Palette shownPalette();

// The rom was closed: the window's title is "Tavik" again.
void forgetPlayedRom();

// Where roms are looked up: the bundled database, unless a test gives its own.
void setRomLookup(RomLookup lookup);
