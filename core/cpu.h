#pragma once

// Executes one instruction: fetches the big-endian opcode at `pc`, runs its handler, records it
// as the last opcode and advances `pc` by 2. A `pc` whose opcode would lie past the end of memory
// halts the machine with a critical message instead, and nothing is executed.
void stepInstruction();

// The critical message for an opcode that no instruction matches. The zero word is silently
// accepted as an instruction that does nothing.
void reportUnknownOpcode();
