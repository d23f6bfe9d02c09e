#pragma once

#include "core/machine.h"

// The instruction handlers, each named after the opcode pattern it executes. Each reads
// `opcode` of the machine it is given and changes that machine directly. While a handler runs,
// `pc` holds its own instruction's address; the step adds 2 afterwards, so handlers that move
// `pc` set it 2 short of where execution continues.

void op00CN(Machine& m);
void op00E0(Machine& m);
void op00EE(Machine& m);
void op00FB(Machine& m);
void op00FC(Machine& m);
void op00FD(Machine& m);
void op00FE(Machine& m);
void op00FF(Machine& m);
void op1NNN(Machine& m);
void op2NNN(Machine& m);
void op3XNN(Machine& m);
void op4XNN(Machine& m);
void op5XY0(Machine& m);
void op6XNN(Machine& m);
void op7XNN(Machine& m);
void op8XY0(Machine& m);
void op8XY1(Machine& m);
void op8XY2(Machine& m);
void op8XY3(Machine& m);
void op8XY4(Machine& m);
void op8XY5(Machine& m);
void op8XY6(Machine& m);
void op8XY7(Machine& m);
void op8XYE(Machine& m);
void op9XY0(Machine& m);
void opANNN(Machine& m);
void opBNNN(Machine& m);
void opCXNN(Machine& m);
void opDXYN(Machine& m);
void opEX9E(Machine& m);
void opEXA1(Machine& m);
void opFX07(Machine& m);
void opFX0A(Machine& m);
void opFX15(Machine& m);
void opFX18(Machine& m);
void opFX1E(Machine& m);
void opFX29(Machine& m);
void opFX30(Machine& m);
void opFX33(Machine& m);
void opFX55(Machine& m);
void opFX65(Machine& m);
void opFX75(Machine& m);
void opFX85(Machine& m);
