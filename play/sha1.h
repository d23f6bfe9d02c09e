#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The SHA-1 that names a rom everywhere: the rom database's key, the rom a save state belongs
// to, the file its flag registers are kept in. Written here rather than taken from a library,
// so that every front end (the desktop, the headless runner, the page, the libretro core) hashes
// with the same code and none needs more than the standard library.
using Sha1Digest = std::array<std::uint8_t, 20>;

// The SHA-1 of `size` bytes.
Sha1Digest sha1Of(const std::uint8_t* bytes, std::size_t size);

// `sha1` as 40 lower-case hexadecimal digits, as the files kept for a rom are named.
std::string sha1Hex(const Sha1Digest& sha1);
