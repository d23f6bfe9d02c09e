#pragma once

#include <cstdint>
#include <vector>

// The 16- and 32-bit numbers of the byte formats (save states, the history's records, the
// headless runner's WAV files), least significant byte first whatever the host's order.

inline void appendLittleU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void appendLittleU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    appendLittleU16(out, static_cast<std::uint16_t>(value));
    appendLittleU16(out, static_cast<std::uint16_t>(value >> 16));
}

inline std::uint16_t readLittleU16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

inline std::uint32_t readLittleU32(const std::uint8_t* at) {
    return readLittleU16(at) | static_cast<std::uint32_t>(readLittleU16(at + 2)) << 16;
}
