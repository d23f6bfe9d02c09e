#include "platform/rom_database/rom_database.h"

#include <algorithm>
#include <glib.h>
#include <limits>

// The desktop's SHA-1 is GLib's; the web build brings one of its own (web/sha1.cpp).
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
