#pragma once

// The one list of the instruction set's opcode patterns. It generates the decoder's `Pattern`
// enum and its table (core/decoder.h), the instruction cycle's dispatch (core/cpu.cpp) and the
// disassembler's text (core/disassembler.cpp), so that their order cannot drift apart; a new
// instruction is one more line.
//
// TAVIK_OPCODE(name, mask, match, length, kind, text), one line a pattern:
//   name    the pattern (Pattern::p<name>, its handler op<name>, its dispatch label i<name>)
//   mask    the bits of an opcode that select the pattern, and `match` their value; an opcode
//           takes the first line it matches, and one that matches none is unknown
//   length  the instruction's bytes: 2, or 4 for one followed by a word of its own
//   kind    HOT: run by the instruction cycle itself; RARE: handed to its handler op<name>
//           (core/instructions.h); IGNORED: does nothing; XO: XO-CHIP's own, handed to its
//           handler, and on every other machine passed over by the decoder, so that there the
//           opcode keeps the meaning of the lines below it
//   text    the disassembly in the assembler's syntax (tools/tavik_asm.py): %x and %y the
//           registers vX and vY, %n the nibble N, %m the nibble X as a number, %b the byte NN,
//           %a the address NNN, %w the word that follows the opcode; nullptr
//           for a word that is no instruction of its own (disassembled as "dw")
//
// Group 0 looks only at the low byte (01E0 acts as 00E0), 5XYN and 9XYN compare whatever N is,
// and the zero word, 00E1-00FF and EXNN other than EX9E and EXA1 do nothing.
#define TAVIK_OPCODES(X)                                                                           \
    X(0000, 0xFFFF, 0x0000, 2, IGNORED, nullptr)                                                   \
    X(00CN, 0xF0F0, 0x00C0, 2, RARE, "scd %n")                                                     \
    X(00DN, 0xF0F0, 0x00D0, 2, XO, "scu %n")                                                       \
    X(00E0, 0xF0FF, 0x00E0, 2, RARE, "cls")                                                        \
    X(00EE, 0xF0FF, 0x00EE, 2, HOT, "ret")                                                         \
    X(00FB, 0xF0FF, 0x00FB, 2, RARE, "scr")                                                        \
    X(00FC, 0xF0FF, 0x00FC, 2, RARE, "scl")                                                        \
    X(00FD, 0xF0FF, 0x00FD, 2, RARE, "exit")                                                       \
    X(00FE, 0xF0FF, 0x00FE, 2, RARE, "low")                                                        \
    X(00FF, 0xF0FF, 0x00FF, 2, RARE, "high")                                                       \
    X(00Ex, 0xF0E0, 0x00E0, 2, IGNORED, nullptr)                                                   \
    X(1NNN, 0xF000, 0x1000, 2, HOT, "jp %a")                                                       \
    X(2NNN, 0xF000, 0x2000, 2, HOT, "call %a")                                                     \
    X(3XNN, 0xF000, 0x3000, 2, HOT, "se %x, %b")                                                   \
    X(4XNN, 0xF000, 0x4000, 2, HOT, "sne %x, %b")                                                  \
    X(5XY2, 0xF00F, 0x5002, 2, XO, "save %x, %y")                                                  \
    X(5XY3, 0xF00F, 0x5003, 2, XO, "load %x, %y")                                                  \
    X(5XY0, 0xF000, 0x5000, 2, HOT, "se %x, %y")                                                   \
    X(6XNN, 0xF000, 0x6000, 2, HOT, "ld %x, %b")                                                   \
    X(7XNN, 0xF000, 0x7000, 2, HOT, "add %x, %b")                                                  \
    X(8XY0, 0xF00F, 0x8000, 2, HOT, "ld %x, %y")                                                   \
    X(8XY1, 0xF00F, 0x8001, 2, HOT, "or %x, %y")                                                   \
    X(8XY2, 0xF00F, 0x8002, 2, HOT, "and %x, %y")                                                  \
    X(8XY3, 0xF00F, 0x8003, 2, HOT, "xor %x, %y")                                                  \
    X(8XY4, 0xF00F, 0x8004, 2, HOT, "add %x, %y")                                                  \
    X(8XY5, 0xF00F, 0x8005, 2, HOT, "sub %x, %y")                                                  \
    X(8XY6, 0xF00F, 0x8006, 2, HOT, "shr %x, %y")                                                  \
    X(8XY7, 0xF00F, 0x8007, 2, HOT, "subn %x, %y")                                                 \
    X(8XYE, 0xF00F, 0x800E, 2, HOT, "shl %x, %y")                                                  \
    X(9XY0, 0xF000, 0x9000, 2, HOT, "sne %x, %y")                                                  \
    X(ANNN, 0xF000, 0xA000, 2, HOT, "ld i, %a")                                                    \
    X(BNNN, 0xF000, 0xB000, 2, HOT, "jp v0, %a")                                                   \
    X(CXNN, 0xF000, 0xC000, 2, HOT, "rnd %x, %b")                                                  \
    X(DXYN, 0xF000, 0xD000, 2, RARE, "drw %x, %y, %n")                                             \
    X(EX9E, 0xF0FF, 0xE09E, 2, HOT, "skp %x")                                                      \
    X(EXA1, 0xF0FF, 0xE0A1, 2, HOT, "sknp %x")                                                     \
    X(EXNN, 0xF000, 0xE000, 2, IGNORED, nullptr)                                                   \
    X(F000, 0xFFFF, 0xF000, 4, XO, "ld i, long %w")                                                \
    X(FN01, 0xF0FF, 0xF001, 2, XO, "plane %m")                                                     \
    X(F002, 0xFFFF, 0xF002, 2, XO, "audio")                                                        \
    X(FX07, 0xF0FF, 0xF007, 2, HOT, "ld %x, dt")                                                   \
    X(FX0A, 0xF0FF, 0xF00A, 2, RARE, "ld %x, k")                                                   \
    X(FX15, 0xF0FF, 0xF015, 2, HOT, "ld dt, %x")                                                   \
    X(FX18, 0xF0FF, 0xF018, 2, HOT, "ld st, %x")                                                   \
    X(FX1E, 0xF0FF, 0xF01E, 2, HOT, "add i, %x")                                                   \
    X(FX29, 0xF0FF, 0xF029, 2, HOT, "ld f, %x")                                                    \
    X(FX30, 0xF0FF, 0xF030, 2, HOT, "ld hf, %x")                                                   \
    X(FX33, 0xF0FF, 0xF033, 2, HOT, "ld b, %x")                                                    \
    X(FX3A, 0xF0FF, 0xF03A, 2, XO, "pitch %x")                                                     \
    X(FX55, 0xF0FF, 0xF055, 2, RARE, "ld [i], %x")                                                 \
    X(FX65, 0xF0FF, 0xF065, 2, RARE, "ld %x, [i]")                                                 \
    X(FX75, 0xF0FF, 0xF075, 2, RARE, "ld r, %x")                                                   \
    X(FX85, 0xF0FF, 0xF085, 2, RARE, "ld %x, r")
