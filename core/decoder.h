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
};

// In the order of `Pattern`: patternInfos[0] is the unknown opcode's.
inline constexpr PatternInfo patternInfos[] = {{0, 0, 2, nullptr},
#define TAVIK_PATTERN_INFO(name, mask, match, length, kind, text) {mask, match, length, text},
                                               TAVIK_OPCODES(TAVIK_PATTERN_INFO)
#undef TAVIK_PATTERN_INFO
};
inline constexpr std::size_t patternCount = std::size(patternInfos);

constexpr const PatternInfo& patternInfo(Pattern pattern) {
    return patternInfos[static_cast<std::size_t>(pattern)];
}

// The pattern of `opcode`: the first line of the list that it matches.
constexpr Pattern decode(std::uint16_t opcode) {
    for (std::size_t index = 1; index < patternCount; ++index) {
        if ((opcode & patternInfos[index].mask) == patternInfos[index].match) {
            return static_cast<Pattern>(index);
        }
    }
    return Pattern::unknown;
}

// The bytes of the instruction whose first word is `opcode`.
constexpr std::uint32_t instructionLength(std::uint16_t opcode) {
    return patternInfo(decode(opcode)).length;
}

// True while no instruction has a word of its own after its opcode: skips then need not decode
// the instruction they skip.
inline constexpr bool everyInstructionShort = [] {
    for (const PatternInfo& info : patternInfos) {
        if (info.length != 2) {
            return false;
        }
    }
    return true;
}();
