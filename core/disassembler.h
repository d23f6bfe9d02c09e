#pragma once

#include <cstdint>
#include <string>

// One instruction as a line of the assembler's syntax (tools/tavik_asm.py, described in the
// README): "ld v3, 0x2A", "drw v0, v1, 5". The text does not depend on the profile; a word that
// is no instruction, or that the assembler would write differently (01E0, 5XY1), reads
// "dw 0x01E0", so that every line assembles back into the same bytes.
std::string disassemble(std::uint16_t opcode);

// The same on a machine with XO-CHIP's instructions when `xoChip`: F000's line reads `next`, the
// word after it, as its operand ("ld i, long 0x1234") and stands for both words.
std::string disassemble(std::uint16_t opcode, bool xoChip, std::uint16_t next);
