/*
 * Finds a rom's details by binary search over records sorted by digest, then joins the record with
 * the program entry it indexes. The bundled table is asked first, so its entry wins for a digest
 * in both.
 */
#include "play/details/rom_details.h"

#include <algorithm>

std::optional<RomDetails> lookupRomDetailsIn(const RomDetailsTable& table, const Sha1Digest& sha1) {
    const auto found = std::lower_bound(
        table.roms.begin(), table.roms.end(), sha1,
        [](const RomDetailsRecord& rom, const Sha1Digest& wanted) { return rom.sha1 < wanted; });
    // lower_bound gives the first record not below the digest, which may be another rom's, or the
    // end.
    if (found == table.roms.end() || found->sha1 != sha1) {
        return std::nullopt;
    }
    const RomProgramDetails& program = table.programs[found->program];
    return RomDetails{found->platforms,
                      found->authors.empty() ? program.authors : found->authors,
                      found->release.empty() ? program.release : found->release,
                      program.description,
                      found->description,
                      program.origin,
                      program.originType};
}

std::optional<RomDetails> lookupRomDetails(const Sha1Digest& sha1) {
    if (std::optional<RomDetails> found = lookupRomDetailsIn(romDetailsTable, sha1)) {
        return found;
    }
    return lookupRomDetailsIn(ownRomDetailsTable, sha1);
}
