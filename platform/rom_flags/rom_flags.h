#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The flag registers of each rom, kept between runs as the calculator kept them: one small file
// a rom, named by its SHA-1, under $XDG_DATA_HOME/Brannick/Tavik/flags/ (~/.local/share when
// XDG_DATA_HOME is unset). The file is one line of 16 two-digit hexadecimal numbers, V0's first,
// separated by spaces. Reading never blocks and refuses a larger file unread; a write replaces
// the file in one atomic step.

// The file of the rom whose SHA-1 is `sha1Hex` (40 lower-case hexadecimal digits).
std::string romFlagsPath(std::string_view sha1Hex);

inline constexpr std::size_t keptFlagCount = 16;

enum class FlagsRead { read, missing, damaged };

// Reads the file at `path` into `flags`; on anything but `read` the flags are all 0. Damaged: a
// file that exists but cannot be read or is not exactly one line of the form above.
FlagsRead readRomFlags(const std::string& path, std::uint8_t (&flags)[keptFlagCount]);

// Writes `flags` to the file at `path`, its folders made as needed, as writeWholeFile does: a
// symbolic link there is refused, never followed. False when it failed: the file is then as it
// was.
bool writeRomFlags(const std::string& path, const std::uint8_t (&flags)[keptFlagCount]);
