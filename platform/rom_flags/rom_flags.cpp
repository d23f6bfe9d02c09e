/*
 * Keeps a rom's flags as one line of hex text in a file named by the rom's SHA-1. writeRomFlags
 * produces the layout that parseFlags checks strictly, so the two must change together.
 * readRomFlags fills the caller's flags whatever happens and returns how the read went.
 */
#include "platform/rom_flags/rom_flags.h"

#include "platform/files/files.h"
#include "platform/registry/user_folders.h"

namespace {

constexpr char hexDigits[] = "0123456789abcdef";

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "hh hh ... hh\n": 16 numbers of two digits, a space between them, the line's end after them.
constexpr std::size_t lineLength = keptFlagCount * 3;

// On false, flags may already be partly filled, so readRomFlags parses into an array of its own.
bool parseFlags(const std::string& text, std::uint8_t (&flags)[keptFlagCount]) {
    if (text.size() != lineLength || text.back() != '\n') {
        return false;
    }
    for (std::size_t k = 0; k < keptFlagCount; ++k) {
        const int high = hexValue(text[3 * k]);
        const int low = hexValue(text[3 * k + 1]);
        const char separator = text[3 * k + 2];
        if (high < 0 || low < 0 || separator != (k + 1 == keptFlagCount ? '\n' : ' ')) {
            return false;
        }
        // "3f" gives 3 << 4 | 15, which is 63.
        flags[k] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return true;
}

} // namespace

std::string romFlagsPath(std::string_view sha1Hex) {
    return tavikDataFolder() + "/flags/" + std::string(sha1Hex) + ".flags";
}

FlagsRead readRomFlags(const std::string& path, std::uint8_t (&flags)[keptFlagCount]) {
    std::string text;
    // The exact line length doubles as the size limit, as a longer file cannot be valid.
    const ReadResult result = readWholeFile(path, lineLength, &text);
    std::uint8_t read[keptFlagCount] = {};
    const bool parsed = result == ReadResult::Read && parseFlags(text, read);
    // The caller gets either the whole parsed set or all zeros, never a mix.
    for (std::size_t k = 0; k < keptFlagCount; ++k) {
        flags[k] = parsed ? read[k] : 0;
    }
    if (result == ReadResult::Missing) {
        return FlagsRead::missing;
    }
    // Unreadable, oversized and malformed files all count as damaged.
    return parsed ? FlagsRead::read : FlagsRead::damaged;
}

bool writeRomFlags(const std::string& path, const std::uint8_t (&flags)[keptFlagCount]) {
    std::string text;
    for (std::size_t k = 0; k < keptFlagCount; ++k) {
        text += hexDigits[flags[k] >> 4];
        text += hexDigits[flags[k] & 0xF];
        text += k + 1 == keptFlagCount ? '\n' : ' ';
    }
    return writeWholeFile(path, text, 0600).empty();
}
