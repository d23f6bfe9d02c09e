#pragma once

#include "core/machine.h"
#include "core/rom.h"
#include "platform/files/files.h"

#include <cstdint>
#include <cstdio>

// Writes the display in view as rows of '#' (lit) and '.' (dark); on a machine with two planes
// as rows of digits, each cell's value 0-3.
void printScreen(std::FILE* out, const Machine& machine);

// Writes the display in view into `file` as a binary PBM image, lit cells black, or on a machine
// with two planes as a binary PPM in the default palette's colours. False, with the file's
// error set, when the image could not be written.
bool writeScreenImage(PendingFile& file, const Machine& machine);

// One line for the instruction just executed at `address`: the address, the opcode, V0-VF,
// I, sp and both timers as the instruction left them, before the timer tick of its pass, all
// in hexadecimal.
void traceInstruction(std::FILE* out, const Machine& machine, std::uint32_t address);

// The rom as instructions, one line for every 2 bytes from 0x200: the address, the bytes and the
// instruction in the assembler's syntax; a last odd byte as "db". With `xoChip`, a first line
// "xochip" and XO-CHIP's instructions, its long load one line of 4 bytes. The assembler reads
// the listing back into the rom's bytes.
void printDisassembly(std::FILE* out, const RomImage& rom, bool xoChip);
