#pragma once

// The shell's play part: the rom being played on the desktop and the keys that act on it while
// it runs (the state slots, restart, mute, fast forward, rewind, the keys view, the screenshot
// and the recording), with the notices they put up, the speed indicator, the buzzer's backdrop
// and the return to the menu after a fault. It owns what is kept of the played rom between its
// frames; the play layer (play/) owns the rules it is played by.

#include "core/machine.h"
#include "play/rom_database.h"
#include "play/rom_play.h"
#include "play/state_file.h"
#include "presentation/palette.h"
#include "shell/settings/play_settings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct Program;

// The rom being played on the desktop, as the play layer (play/rom_play.h) resolves how it runs
// from the settings in effect and the rom database; and the window's title that names it.

// The rom's controls from the database (RomInfo::keys) with the keyboard key that `nameOf`
// gives each keypad key: "Keys: up W, down S, a E", directions first, then the buttons, then
// the rest as the database names them; a control whose keypad key has no keyboard key is left
// out. Empty when none is left.
std::string romKeysText(std::span<const RomKey> keys, std::string (*nameOf)(int key));

// The rom the program plays. The database's record of it and its size are kept so that a
// change of the settings plays it on as it was looked up; `applied` is how it runs, as the
// settings or a restored state last gave it, with the settings it was given last: settings
// confirmed unchanged leave a restored state's way of playing. The program keeps one.
struct LoadedRom {
    struct AppliedPlay {
        PlaySettings chosen;
        RomPlay play;
    };
    // The instructions of one real-time frame.
    std::int32_t instructionsPerFrame = profileInfo(defaultProfile).defaultTickrate;
    RomLookup lookup = lookupRom;
    std::optional<RomInfo> info;
    std::size_t size = 0;
    std::string path;
    Sha1Digest sha1{};
    std::optional<AppliedPlay> applied;
};

// Reads the rom file at `path` and, when it is accepted, resets the program's machine and loads
// it (replaceRomFile, the generator seeded with `seed`). Under an Automatic profile the file may
// fill the largest memory, and the machine takes the profile that the database gives the rom
// before the rom is loaded, so that an XO-CHIP rom gets the 64 KiB it needs; the rom's own
// settings (rom_choices_store.h) are read first, since its own profile decides that memory. A
// refused rom leaves the machine's profile as it was.
bool replaceRomForPlay(Program& program, const char* path, std::uint32_t seed);

// A rom at `path` was just accepted into `machine`: it is looked up by its bytes, its own
// settings are read into the program, the machine is given its profile and timing by the play
// layer's precedence (play/rom_choices.h), and, where Automatic or the rom's own settings chose,
// the window the rom's title and what it plays as: "Tavik - Br8kout (CHIP-8, 7 per frame)",
// "Tavik - Br8kout (CHIP-8, 7 per frame, own settings)".
void playAcceptedRom(Program& program, const char* path);

// The settings changed: the loaded rom plays on with them, as it was looked up, and the title
// follows the profile setting, the picture's turn the rom's under Automatic.
void applyPlaySettings(Program& program);

// A save state of the loaded rom was just read into the machine: the rom plays on as the state
// holds it (its profile, quirks, fonts, start address and timing, and, where the state kept them,
// its instructions per frame and turn), and the title says so.
void playRestoredState(Program& program, const std::optional<StatePlay>& statePlay);

// How the rom plays beyond its machine, as a state saved now keeps it.
StatePlay playedStatePlay(const Program& program);

// The SHA-1 of the rom accepted last, as it was loaded.
const Sha1Digest& loadedRomSha1(const Program& program);

// The colours the display is drawn in: the loaded rom's own colours where it has them; else the
// user's palette, or, under an Automatic profile with "Use the rom's colours" on, the colours
// the database gives the loaded rom in their place.
Palette shownPalette(const Program& program);

// Closes the loaded rom: the machine goes back to its start with nothing loaded, the program
// forgets the rom's own settings, and the window's title is "Tavik" again.
void closeRom(Program& program);

// What the rom database knows of the rom being played; nothing when it does not list it or none
// is played.
const std::optional<RomInfo>& playedRomInfo(const Program& program);

// The file of the rom being played; empty when none is.
const std::string& playedRomPath(const Program& program);

// Where roms are looked up: the bundled database, unless a test gives its own.
void setRomLookup(Program& program, RomLookup lookup);
