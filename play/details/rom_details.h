#pragma once

#include "play/sha1.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// What the rom database tells a person of a rom, beside what playing it takes (play/rom_table.h):
// its platforms by name, its authors, release date, description and origin. tools/romdb generates
// it into a table of its own, so that only the front ends that show these texts (the open-file
// dialog's preview, tavik-headless --info) carry them; the page and the libretro core do not.

struct RomDetailsRecord {
    Sha1Digest sha1;
    std::uint16_t program;        // index into RomDetailsTable::programs
    std::string_view platforms;   // the database's names of the rom's platforms, in its order
    std::string_view authors;     // the rom's own where it names them, else empty
    std::string_view release;     // likewise
    std::string_view description; // of this version alone, beside the program's
};

struct RomProgramDetails {
    std::string_view authors; // joined by ", "
    std::string_view release; // as the database writes it: "1996", "2005-07-10", "19xx"
    std::string_view description;
    std::string_view origin;     // where it was made: "Octojam3"
    std::string_view originType; // the database's kind of origin: "gamejam"
};

struct RomDetailsTable {
    std::span<const RomDetailsRecord> roms; // sorted by sha1, each digest once
    std::span<const RomProgramDetails> programs;
};

// The bundled community database's details, and those of Tavik's own roms (data/own-roms.json).
extern const RomDetailsTable romDetailsTable;
extern const RomDetailsTable ownRomDetailsTable;

// One rom's details; each text is empty where the database names none, and lives as long as the
// program.
struct RomDetails {
    std::string_view platforms = {};
    std::string_view authors = {}; // the rom's own, else its program's
    std::string_view release = {}; // likewise
    std::string_view description = {};
    std::string_view versionNote = {}; // what the database says of this version of the program
    std::string_view origin = {};
    std::string_view originType = {};
};

// Looks the rom up by its SHA-1 in `table`; nothing when it does not list it.
std::optional<RomDetails> lookupRomDetailsIn(const RomDetailsTable& table, const Sha1Digest& sha1);

// In the bundled database, then among Tavik's own roms.
std::optional<RomDetails> lookupRomDetails(const Sha1Digest& sha1);
