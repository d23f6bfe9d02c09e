#include "platform/rom_database/rom_database.h"
#include "web/sha1.h"

// The rom database's digest in the web build, where GLib is not.
Sha1Digest romSha1(const std::uint8_t* bytes, std::size_t size) {
    return sha1Of(bytes, size);
}
