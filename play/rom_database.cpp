/*
 * Finds a rom's record by its SHA-1, unpacks it into a RomInfo, and derives from that how the rom
 * runs as a given profile. lookupRom hashes the bytes, lookupSha1 tries one table after the other,
 * and lookupSha1In searches a single table and has describe unpack the hit. The spans in a RomInfo
 * view the table's own arrays, so the table must outlive it.
 */
#include "play/rom_database.h"

#include "play/database_quirk.h"

#include <algorithm>
#include <limits>

namespace {

// The database's font styles that Tavik has the glyphs of.
std::optional<FontSet> fontsOfStyle(std::string_view style) {
    if (style == "vip") {
        return FontSet::vip;
    }
    if (style == "schip") {
        return FontSet::superChip;
    }
    if (style == "octo") {
        return FontSet::modern;
    }
    return std::nullopt;
}

RomInfo describe(const RomTable& table, const RomRecord& rom) {
    RomInfo info{table.titles[rom.title],
                 std::nullopt,
                 std::nullopt,
                 fontsOfStyle(rom.fontStyle),
                 table.keys.subspan(rom.firstKey, rom.keyCount),
                 std::nullopt};
    // Colour sets are counted from 1, as 0 stands for none: a value of 3 picks colorSets[2].
    if (rom.colors != 0) {
        info.colors = table.colorSets[rom.colors - 1u];
    }
    // Sets the profile and its default tick rate together and tells whether the platform has a
    // profile, so that the loops below can stop at the first one that does.
    const auto choose = [&info](std::string_view platformId) {
        info.profile = profileFromPlatformId(platformId);
        if (info.profile) {
            info.tickrate = profileInfo(*info.profile).defaultTickrate;
        }
        return info.profile.has_value();
    };
    const auto platforms = table.platformLists.subspan(rom.firstPlatform, rom.platformCount);
    for (const std::uint8_t platform : platforms) {
        if (choose(table.platformIds[platform])) {
            break;
        }
    }
    info.quirkChanges = table.quirkChanges.subspan(rom.firstQuirkChange, rom.quirkChangeCount);
    // Some roms list no platform of their own, only the one whose quirks they change: that is the
    // platform their authors played them on.
    if (platforms.empty()) {
        for (const RomQuirkChange& change : info.quirkChanges) {
            if (choose(change.platform)) {
                break;
            }
        }
    }
    if (rom.startAddress != 0) {
        info.startAddress = rom.startAddress;
    }
    info.quarterTurns = rom.screenRotation / 90;
    // This comes after the platform is chosen, so the rom's own rate replaces the profile's
    // default. Without the limit, a rate above 2147483647 would not fit the signed result.
    if (rom.tickrate != 0) {
        info.tickrate = static_cast<std::int32_t>(
            std::min<std::uint32_t>(rom.tickrate, std::numeric_limits<std::int32_t>::max()));
    }
    return info;
}

} // namespace

Quirks romQuirks(const RomInfo& rom, Profile profile) {
    Quirks quirks = quirksOf(profile);
    for (const RomQuirkChange& change : rom.quirkChanges) {
        if (profileInfo(profile).platformId == change.platform) {
            setDatabaseQuirk(quirks, change.quirk, change.value);
        }
    }
    return quirks;
}

RomRunSettings romRunSettings(const RomInfo* rom, Profile profile) {
    RomRunSettings settings{profileInfo(profile).fonts, quirksOf(profile)};
    if (rom == nullptr) {
        return settings;
    }
    // A rom's own quirks are for a platform, which a profile the user chose may be as well.
    settings.quirks = romQuirks(*rom, profile);
    // A rom without a runnable platform keeps the profile's fonts, the usual start address and an
    // unturned picture, even where its record gives others; its quirk changes still count.
    if (rom->profile) {
        settings.fonts = rom->fonts.value_or(settings.fonts);
        settings.romAddress = rom->startAddress.value_or(settings.romAddress);
        settings.quarterTurns = rom->quarterTurns;
    }
    return settings;
}

std::optional<RomInfo> lookupSha1In(const RomTable& table, const Sha1Digest& sha1) {
    // The binary search needs the table sorted by ascending SHA-1. It stops at the first record
    // not below the wanted one, which may be another rom's, hence the comparison after it.
    const auto found = std::lower_bound(
        table.roms.begin(), table.roms.end(), sha1,
        [](const RomRecord& rom, const Sha1Digest& wanted) { return rom.sha1 < wanted; });
    if (found == table.roms.end() || found->sha1 != sha1) {
        return std::nullopt;
    }
    return describe(table, *found);
}

std::optional<RomInfo> lookupSha1(const Sha1Digest& sha1) {
    if (std::optional<RomInfo> known = lookupSha1In(romTable, sha1)) {
        return known;
    }
    return lookupSha1In(ownRomTable, sha1);
}

std::optional<RomInfo> lookupRom(const std::uint8_t* bytes, std::size_t size) {
    return lookupSha1(sha1Of(bytes, size));
}
