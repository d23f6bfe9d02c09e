#pragma once

#include "platform/rom_database/rom_table.h"

#include <cstddef>
#include <cstdint>

// SHA-1 of `size` bytes. The web build looks roms up by it: the browser's own digest is
// asynchronous and missing outside secure contexts, and the desktop's comes from GLib.
Sha1Digest sha1Of(const std::uint8_t* bytes, std::size_t size);
