/*
 * Turns an opcode into a line of assembly by filling in the text of the pattern that `decode`
 * finds. It copies the text, replaces each `%` and its letter with an operand cut from the opcode
 * or with the next word, and notes which opcode bits were shown. An opcode with no pattern, or
 * with bits the line would lose, becomes a `dw` data word instead.
 */
#include "core/disassembler.h"

#include "core/decoder.h"

#include <cstdio>

namespace {

std::string dataWord(std::uint16_t opcode) {
    char text[16];
    std::snprintf(text, sizeof text, "dw 0x%04X", static_cast<unsigned>(opcode));
    return text;
}

} // namespace

std::string disassemble(std::uint16_t opcode) {
    return disassemble(opcode, false, 0);
}

std::string disassemble(std::uint16_t opcode, bool xoChip, std::uint16_t next) {
    const PatternInfo& info = patternInfo(decode(opcode, xoChip));
    if (info.text == nullptr) {
        return dataWord(opcode);
    }
    std::string line;
    std::uint32_t operandBits = 0;
    char field[8];
    for (const char* at = info.text; *at != '\0'; ++at) {
        if (*at != '%') {
            line += *at;
            continue;
        }
        // Steps past the `%` to its letter. An unlisted letter prints as the 12-bit address, so a
        // new one needs its own case.
        switch (*++at) {
        case 'x':
            std::snprintf(field, sizeof field, "v%x", static_cast<unsigned>(opcode >> 8 & 0xF));
            operandBits |= 0x0F00;
            break;
        case 'y':
            std::snprintf(field, sizeof field, "v%x", static_cast<unsigned>(opcode >> 4 & 0xF));
            operandBits |= 0x00F0;
            break;
        case 'n':
            std::snprintf(field, sizeof field, "%u", static_cast<unsigned>(opcode & 0xF));
            operandBits |= 0x000F;
            break;
        case 'm':
            std::snprintf(field, sizeof field, "%u", static_cast<unsigned>(opcode >> 8 & 0xF));
            operandBits |= 0x0F00;
            break;
        case 'b':
            std::snprintf(field, sizeof field, "0x%02X", static_cast<unsigned>(opcode & 0xFF));
            operandBits |= 0x00FF;
            break;
        case 'w':
            // `next` is a word of its own, so it adds nothing to `operandBits`.
            std::snprintf(field, sizeof field, "0x%04X", static_cast<unsigned>(next));
            break;
        default: // 'a'
            std::snprintf(field, sizeof field, "0x%03X", static_cast<unsigned>(opcode & 0xFFF));
            operandBits |= 0x0FFF;
            break;
        }
        line += field;
    }
    // The bits that no operand shows must be the pattern's own, or the line would assemble into
    // another word.
    if ((opcode & ~operandBits & 0xFFFF) != info.match) {
        // With only `%x` shown, `operandBits` is 0x0F00 and 0xF107 leaves 0xF007; a `match` of any
        // other value ends here.
        return dataWord(opcode);
    }
    return line;
}
