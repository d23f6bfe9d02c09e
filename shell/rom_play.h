#pragma once

#include "core/machine.h"
#include "play/rom_database.h"
#include "presentation/palette.h"
#include "shell/play_settings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// What the loaded rom is played with: its profile, its timing and its instructions per frame,
// from the settings in effect and, where they say Automatic, from the rom database; and the
// window's title that names it.

struct RomPlay {
    Profile profile;
    Timing timing;
    std::int32_t instructionsPerFrame; // in real time
    // The profile's fonts, quirks, start address and unturned picture, or under Automatic what
    // the database gives the rom (romRunSettings).
    FontSet fonts = profileInfo(profile).fonts;
    Quirks quirks = quirksOf(profile);
    std::uint32_t romAddress = Machine::romStart;
    int quarterTurns = 0; // clockwise
    friend bool operator==(const RomPlay&, const RomPlay&) = default;
};

// The rom database's record of a rom, or nothing for a rom it does not list.
using RomLookup = std::optional<RomInfo> (*)(const std::uint8_t* bytes, std::size_t size);

// Automatic takes the database's profile, else the fallback profile; automatic timing is real
// time for a rom the database lists with a profile Tavik runs, else classic; automatic
// instructions per frame take the database's tick rate for a rom it lists with a profile Tavik
// runs, else the profile's own, within the limits a user may set. The fonts are the profile's,
// under Automatic the rom's own where the database names them; so are the quirks, the rom's
// address and the turn of its picture.
RomPlay resolveRomPlay(const PlaySettings& play, const std::optional<RomInfo>& known);

// `name` as one line of text shows it: the title and the screen show UTF-8 text on one line,
// while a file name is any bytes but '/' and NUL, and the database's texts are anyone's. A byte
// that starts no well-formed character becomes U+FFFD, and a control character a space.
std::string shownText(std::string_view name);

// "Tavik - " and the database's title of the rom, or else the file name of `path`, with every
// byte that is not part of well-formed UTF-8 shown as U+FFFD and every control character
// (a line feed, a tab...) as a space.
std::string romWindowTitle(const std::optional<RomInfo>& known, const std::string& path);

// The rom's controls from the database (RomInfo::keys) with the keyboard key that `nameOf`
// gives each keypad key: "Keys: up W, down S, a E", directions first, then the buttons, then
// the rest as the database names them; a control whose keypad key has no keyboard key is left
// out. Empty when none is left.
std::string romKeysText(std::span<const RomKey> keys, std::string (*nameOf)(int key));

// The instructions of one real-time frame for the loaded rom.
extern std::int32_t instructionsPerFrame;

// Reads the rom file at `path` and, when it is accepted, resets the program's machine and loads
// it (replaceRomFile, the generator seeded with `seed`). Under an Automatic profile the file may
// fill the largest memory, and the machine takes the profile that the database gives the rom
// before the rom is loaded, so that an XO-CHIP rom gets the 64 KiB it needs; a refused rom
// leaves the machine's profile as it was.
bool replaceRomForPlay(const char* path, std::uint32_t seed);

// A rom at `path` was just accepted into `machine`: it is looked up by its bytes, the machine
// is given its profile and timing, and, where Automatic chose, the window the rom's title and
// what it chose: "Tavik - Br8kout (CHIP-8, 7 per frame)".
void playAcceptedRom(const char* path);

// The settings changed: the loaded rom plays on with them, as it was looked up, and the title
// follows the profile setting, the picture's turn the rom's under Automatic.
void applyPlaySettings();

// A save state of the loaded rom was just read into the machine: a state holds its profile but
// not the quirks that a rom changes on its platform, so a state of the profile that the settings
// play the rom as runs with the rom's quirks again.
void restoreRomQuirks();

// The SHA-1 of the rom accepted last, as it was loaded.
const Sha1Digest& loadedRomSha1();

// The colours the display is drawn in: the user's palette, or, under an Automatic profile with
// "Use the rom's colours" on, the colours the database gives the loaded rom in their place.
Palette shownPalette();

// Closes the loaded rom: the machine goes back to its start with nothing loaded, and the
// window's title is "Tavik" again.
void closeRom();

// What the rom database knows of the rom being played; nothing when it does not list it or none
// is played.
const std::optional<RomInfo>& playedRomInfo();

// The file of the rom being played; empty when none is.
const std::string& playedRomPath();

// Where roms are looked up: the bundled database, unless a test gives its own.
void setRomLookup(RomLookup lookup);
