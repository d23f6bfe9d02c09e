#pragma once

#include <cstdint>
#include <cstdio>

// The display in view: 64 x 32 cells, or 128 x 64 in the extended mode.
int viewWidth();
int viewHeight();

// Writes the display in view as rows of '#' (lit) and '.' (dark).
void printScreen(std::FILE* out);

// Writes the display in view as a binary PBM image, lit cells black. Returns false, with errno
// set, when the file cannot be written.
bool writeScreenImage(const char* path);

// One line for the instruction just executed at `address`: the address, the opcode, V0-VF,
// I, sp and both timers as they stand after it, all in hexadecimal.
void traceInstruction(std::FILE* out, std::uint32_t address);
