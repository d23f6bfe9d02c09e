#pragma once

#include "core/opcodes.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

// Every opcode pattern of the instruction set, in the order of the list (core/opcodes.h), after
// the one for an opcode that no pattern matches.
enum class Pattern : std::uint8_t {
    unknown,
#define TAVIK_PATTERN_ENUMERATOR(name, mask, match, length, kind, text) p##name,
    TAVIK_OPCODES(TAVIK_PATTERN_ENUMERATOR)
#undef TAVIK_PATTERN_ENUMERATOR
};

// One pattern's line of the list.
struct PatternInfo {
    std::uint16_t mask;
    std::uint16_t match;
    std::uint8_t length;
    const char* text;
    bool xoChipOnly; // XO-CHIP's own: the other machines decode the opcode as if it were absent
};

// In the order of `Pattern`: patternInfos[0] is the unknown opcode's.
#define TAVIK_XO_CHIP_ONLY_HOT false
#define TAVIK_XO_CHIP_ONLY_RARE false
#define TAVIK_XO_CHIP_ONLY_IGNORED false
#define TAVIK_XO_CHIP_ONLY_XO true
inline constexpr PatternInfo patternInfos[] = {{0, 0, 2, nullptr, false},
#define TAVIK_PATTERN_INFO(name, mask, match, length, kind, text)                                  \
    {mask, match, length, text, TAVIK_XO_CHIP_ONLY_##kind},
                                               TAVIK_OPCODES(TAVIK_PATTERN_INFO)
#undef TAVIK_PATTERN_INFO
};
#undef TAVIK_XO_CHIP_ONLY_HOT
#undef TAVIK_XO_CHIP_ONLY_RARE
#undef TAVIK_XO_CHIP_ONLY_IGNORED
#undef TAVIK_XO_CHIP_ONLY_XO
inline constexpr std::size_t patternCount = std::size(patternInfos);

constexpr const PatternInfo& patternInfo(Pattern pattern) {
    return patternInfos[static_cast<std::size_t>(pattern)];
}

// The pattern of `opcode` on a machine with XO-CHIP's instructions or without them: the first
// line of the list that it matches, XO-CHIP's own lines left out without them.
constexpr Pattern decode(std::uint16_t opcode, bool xoChip = false) {
    for (std::size_t index = 1; index < patternCount; ++index) {
        if (patternInfos[index].xoChipOnly && !xoChip) {
            continue;
        }
        if ((opcode & patternInfos[index].mask) == patternInfos[index].match) {
            return static_cast<Pattern>(index);
        }
    }
    return Pattern::unknown;
}

// The bytes of the instruction whose first word is `opcode`.
constexpr std::uint32_t instructionLength(std::uint16_t opcode, bool xoChip = false) {
    return patternInfo(decode(opcode, xoChip)).length;
}
