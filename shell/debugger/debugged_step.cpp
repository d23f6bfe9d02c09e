/*
 * Steps one instruction, keeping the frame's count in the program so it lasts between calls.
 */
#include "shell/debugger/debugged_step.h"

#include "play/stepping.h"
#include "shell/app/program.h"

void stepDebuggedInstruction(Program& program, Machine& machine) {
    stepPlayedInstruction(machine, program.loaded.instructionsPerFrame,
                          program.debuggerScreen.frameInstructions);
}
