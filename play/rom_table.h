#pragma once

#include "play/sha1.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// The rom database in the form that tools/romdb generates from its JSON files at build time:
// only what a lookup needs, in fixed arrays.

struct RomRecord {
    Sha1Digest sha1;
    std::uint32_t tickrate;      // the program's own instructions per frame; 0 when it names none
    std::uint16_t title;         // index into RomTable::titles
    std::uint16_t firstPlatform; // the rom's platforms, in the database's order, start here
    std::uint8_t platformCount;  // in platformLists and take up this many entries
    std::string_view fontStyle;  // the digit fonts the rom was written with; empty when unnamed
    std::uint16_t firstKey = 0;  // the rom's keys start here in RomTable::keys
    std::uint8_t keyCount = 0;   // and take up this many entries; 0 when it describes none
    std::uint16_t colors = 0;    // 1 + its index into RomTable::colorSets; 0 when it names none
    std::uint16_t startAddress = 0;     // where the rom is loaded and starts; 0 when it names none
    std::uint16_t screenRotation = 0;   // how the picture is turned, in degrees clockwise
    std::uint16_t firstQuirkChange = 0; // the rom's quirk changes start here in quirkChanges
    std::uint8_t quirkChangeCount = 0;  // and take up this many entries
};

// A quirk that a rom sets otherwise than its platform does, by the database's quirk id.
struct RomQuirkChange {
    std::string_view platform; // the database's platform id
    std::string_view quirk;
    bool value;
};

// What one keypad key does in a rom, in the database's words ("left", "player2Up").
struct RomKey {
    std::string_view name;
    std::uint8_t key; // 0x0-0xF
};

// The colours a rom's author chose for the cells, by colour index (0 background, 1 plane 1,
// 2 plane 2, 3 both), each 0xAARRGGBB; only the first `count` are given.
struct RomColors {
    std::uint8_t count;
    std::array<std::uint32_t, 4> pixels;
    // What the author showed around the display while the sound plays and while it is silent,
    // opaque; 0 where the rom names none.
    std::uint32_t buzzer = 0;
    std::uint32_t silence = 0;

    friend bool operator==(const RomColors&, const RomColors&) = default;
};

struct RomTable {
    std::span<const RomRecord> roms; // sorted by sha1, each digest once
    std::span<const std::string_view> titles;
    std::span<const std::uint8_t> platformLists;   // indices into platformIds
    std::span<const std::string_view> platformIds; // every platform of the database
    std::span<const RomKey> keys = {};             // each rom's keys in the order of the keypad
    std::span<const RomColors> colorSets = {};
    std::span<const RomQuirkChange> quirkChanges = {};
};

// The bundled community database.
extern const RomTable romTable;

// Tavik's own roms under roms/ that need a platform of the database, from data/own-roms.json.
extern const RomTable ownRomTable;
