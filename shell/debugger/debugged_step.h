#pragma once

#include "core/machine.h"

struct Program;

// One instruction of the rom the debugger holds, counted toward the real-time frame the
// debugger is inside (DebuggerScreenState::frameInstructions), at the loaded rom's
// instructions per frame, as `program` runs it.
void stepDebuggedInstruction(Program& program, Machine& machine);
