#pragma once

// The instruction handlers, each named after the opcode pattern it executes. They take nothing
// and return nothing: each reads `opcode` and changes `machine` directly. While a handler runs,
// `pc` holds its own instruction's address; the step adds 2 afterwards, so handlers that move
// `pc` set it 2 short of where execution continues.

void op00CN();
void op00E0();
void op00EE();
void op00FB();
void op00FC();
void op00FD();
void op00FE();
void op00FF();
void op1NNN();
void op2NNN();
void op3XNN();
void op4XNN();
void op5XY0();
void op6XNN();
void op7XNN();
void op8XY0();
void op8XY1();
void op8XY2();
void op8XY3();
void op8XY4();
void op8XY5();
void op8XY6();
void op8XY7();
void op8XYE();
void op9XY0();
void opANNN();
void opBNNN();
void opCXNN();
void opDXYN();
void opEX9E();
void opEXA1();
void opFX07();
void opFX0A();
void opFX15();
void opFX18();
void opFX1E();
void opFX29();
void opFX30();
void opFX33();
void opFX55();
void opFX65();
void opFX75();
void opFX85();
