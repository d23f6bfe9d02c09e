#pragma once

#include "core/machine.h"

// The handlers of the instructions that the instruction cycle (cpu.cpp) does not run itself: the
// display, mode and memory block instructions, the key wait, the exit and the call, which the
// cycle hands over only when it has something to report. Each is named after the opcode
// pattern it executes, reads `opcode` of the machine it is given and changes that machine
// directly. While a handler runs,
// `pc` holds its own instruction's address; the step adds 2 afterwards, so handlers that move
// `pc` set it 2 short of where execution continues.

void op00CN(Machine& m);
void op00DN(Machine& m);
void op00E0(Machine& m);
void op00FB(Machine& m);
void op00FC(Machine& m);
void op00FD(Machine& m);
void op00FE(Machine& m);
void op00FF(Machine& m);
void op2NNN(Machine& m);
void op5XY2(Machine& m);
void op5XY3(Machine& m);
void opDXYN(Machine& m);
void opF000(Machine& m);
void opFN01(Machine& m);
void opF002(Machine& m);
void opFX0A(Machine& m);
void opFX3A(Machine& m);
void opFX55(Machine& m);
void opFX65(Machine& m);
void opFX75(Machine& m);
void opFX85(Machine& m);
