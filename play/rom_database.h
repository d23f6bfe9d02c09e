#pragma once

#include "core/machine_state.h"
#include "core/profile.h"
#include "play/rom_table.h"
#include "play/sha1.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// What the bundled CHIP-8 database knows of a rom.
struct RomInfo {
    std::string_view title; // the program's title; the text lives as long as the program
    // The first of the rom's platforms that Tavik can run; nothing when it lists none (a rom
    // written for XO-CHIP or MEGA-CHIP only): the caller then keeps the user's profile.
    std::optional<Profile> profile;
    // Instructions per frame: the program's own tick rate, else the default of `profile`. Nothing
    // when neither is known. The database's values reach far past what a user may set.
    std::optional<std::int32_t> tickrate;
    // The digit fonts that the rom was written with, where the database names a style Tavik
    // has; otherwise the profile's own.
    std::optional<FontSet> fonts = std::nullopt;
    // What the rom's keypad keys do, in the order of the keypad; empty when the database does
    // not say. The texts are the database's own.
    std::span<const RomKey> keys = {};
    // The colours the rom's author chose (the cells', the buzzer's, silence's); nothing when
    // the database names none.
    std::optional<RomColors> colors = std::nullopt;
    // The quirks the rom sets otherwise than a platform does when it runs as that platform,
    // whichever chose it; empty for nearly every rom.
    std::span<const RomQuirkChange> quirkChanges = {};
    // Where the rom is loaded and starts; nothing for the usual 0x200.
    std::optional<std::uint32_t> startAddress = std::nullopt;
    // How far the picture is turned clockwise, in quarter turns (0-3).
    int quarterTurns = 0;
};

// The quirks of `profile` with the changes that `rom` makes when it runs as its platform.
Quirks romQuirks(const RomInfo& rom, Profile profile);

// How a rom runs as `profile` when the database has the say: the rom's quirks for the profile's
// platform and, for a rom that lists a platform Tavik runs, the fonts, the start address and the
// turn of the picture that the database gives it. Without a rom, the profile's own.
struct RomRunSettings {
    FontSet fonts;
    Quirks quirks;
    std::uint32_t romAddress = MachineState::romStart;
    int quarterTurns = 0; // clockwise
};
RomRunSettings romRunSettings(const RomInfo* rom, Profile profile);

// Looks the rom up by its SHA-1 in the database, then among Tavik's own roms; nothing when
// neither lists it.
std::optional<RomInfo> lookupRom(const std::uint8_t* bytes, std::size_t size);

// A lookup of that form: the bundled database's, or a test's own.
using RomLookup = std::optional<RomInfo> (*)(const std::uint8_t* bytes, std::size_t size);
std::optional<RomInfo> lookupSha1(const Sha1Digest& sha1);

// The same lookup in any table of that form.
std::optional<RomInfo> lookupSha1In(const RomTable& table, const Sha1Digest& sha1);
