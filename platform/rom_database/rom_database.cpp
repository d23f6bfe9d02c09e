/*
 * Identifies a rom by the SHA-1 of its bytes and gathers what a table records about it. lookupRom
 * hashes the bytes, lookupSha1 chooses romTable, and lookupSha1In searches it and passes the
 * record found to describe. A digest that is not in the table gives nullopt.
 */
#include "platform/rom_database/rom_database.h"

#include <algorithm>
#include <glib.h>
#include <limits>

namespace {

RomInfo describe(const RomTable& table, const RomRecord& rom) {
    RomInfo info{table.titles[rom.title], std::nullopt, std::nullopt, std::nullopt};
    // Color sets are numbered from 1, as 0 means none: 3 picks colorSets[2].
    if (rom.colors != 0) {
        info.colors = table.colorSets[rom.colors - 1u];
    }
    const auto platforms = table.platformLists.subspan(rom.firstPlatform, rom.platformCount);
    // The first listed platform that maps to a profile wins; if none does, the profile stays
    // empty.
    for (const std::uint8_t platform : platforms) {
        info.profile = profileFromPlatformId(table.platformIds[platform]);
        if (info.profile) {
            info.tickrate = profileInfo(*info.profile).defaultTickrate;
            break;
        }
    }
    // Must follow the loop, since the rom's own tickrate overrides the profile's default. The cap
    // keeps the cast from turning negative.
    if (rom.tickrate != 0) {
        info.tickrate = static_cast<std::int32_t>(
            std::min<std::uint32_t>(rom.tickrate, std::numeric_limits<std::int32_t>::max()));
    }
    return info;
}

} // namespace

Sha1Digest romSha1(const std::uint8_t* bytes, std::size_t size) {
    GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA1);
    // GLib takes the length as a signed size: a larger rom goes in pieces.
    constexpr std::size_t piece = std::numeric_limits<gssize>::max();
    for (std::size_t done = 0; done < size; done += piece) {
        g_checksum_update(checksum, bytes + done,
                          static_cast<gssize>(std::min(piece, size - done)));
    }
    Sha1Digest digest{};
    gsize length = digest.size();
    g_checksum_get_digest(checksum, digest.data(), &length);
    g_checksum_free(checksum);
    return digest;
}

std::optional<RomInfo> lookupSha1In(const RomTable& table, const Sha1Digest& sha1) {
    // Needs table.roms sorted by ascending sha1. The result may be a larger digest, hence the
    // equality test.
    const auto found = std::lower_bound(
        table.roms.begin(), table.roms.end(), sha1,
        [](const RomRecord& rom, const Sha1Digest& wanted) { return rom.sha1 < wanted; });
    if (found == table.roms.end() || found->sha1 != sha1) {
        return std::nullopt;
    }
    return describe(table, *found);
}

std::optional<RomInfo> lookupSha1(const Sha1Digest& sha1) {
    return lookupSha1In(romTable, sha1);
}

std::optional<RomInfo> lookupRom(const std::uint8_t* bytes, std::size_t size) {
    return lookupSha1(romSha1(bytes, size));
}
