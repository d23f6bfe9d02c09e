#pragma once

#include "core/emulation_pass.h"
#include "core/frame.h"
#include "core/machine.h"

#include <cstdint>

// One instruction as play runs it, for stepping through a rom (the debugger): in classic timing
// one emulation pass; in real time one instruction of a frame, the frame begun before its first
// instruction and ended after its last, as runFrame runs it, so that a rom stepped through runs
// exactly as it runs on its own. `frameInstructions` counts the instructions of the frame being
// stepped through, 0 between two frames.
inline void stepPlayedInstruction(Machine& machine, std::int32_t instructionsPerFrame,
                                  int& frameInstructions) {
    if (machine.timing == Timing::classic) {
        runEmulationPass(machine);
        return;
    }
    if (frameInstructions == 0 && !beginFrame(machine)) {
        return;
    }
    machine.stepInstruction();
    ++frameInstructions;
    if (frameInstructions >= instructionsPerFrame || machine.displayWait || machine.halted) {
        endFrame(machine);
        frameInstructions = 0;
    }
}
