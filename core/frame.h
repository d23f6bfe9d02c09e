#pragma once

#include "core/machine.h"

// The highest and lowest number of instructions a real-time frame may run.
inline constexpr int minInstructionsPerFrame = 1;
inline constexpr int maxInstructionsPerFrame = 10'000;

// One real-time frame: the key refresh through the host, then up to `instructionsPerFrame`
// instructions, then one tick of both timers, the tone switched on or off as the sound timer
// stands, and one present of the display if it changed. The caller paces the frames (60 a
// second on the wall clock); the frame itself keeps no clock.
//
// Fewer instructions run when the machine halts, when `afterStep` (called after every
// instruction) returns false, or when a DXYN with the vblank quirk ran: the drawing happens at
// once and the frame ends, so such a machine draws at most one sprite a frame. The tone is on
// for the frames whose instructions left the sound timer above 0, so a sound timer of n sounds
// for n frames. Returns the instructions run; a halted machine runs none, and only a tone left
// on is switched off.
// The frame's start and end, around its instructions.
inline bool beginFrame(Machine& machine) {
    if (machine.halted) {
        machine.silenceTone();
        return false;
    }
    machine.host->refreshKeys(machine);
    machine.displayWait = false;
    return true;
}

inline void endFrame(Machine& machine) {
    Host& host = *machine.host;
    machine.displayWait = false;
    const bool tone = machine.soundTimer > 0 && !machine.halted;
    host.frameSound(machine, tone);
    machine.tickTimers();
    if (tone != machine.toneOn) {
        machine.toneOn = tone;
        host.setTone(tone);
    }
    if (machine.displayChanged) {
        machine.displayChanged = false;
        host.renderFrame(machine);
    }
}

template <typename AfterStep>
int runFrame(Machine& machine, int instructionsPerFrame, AfterStep&& afterStep) {
    if (!beginFrame(machine)) {
        return 0;
    }
    int executed = 0;
    while (executed < instructionsPerFrame && !machine.halted) {
        machine.stepInstruction();
        ++executed;
        if (!afterStep() || machine.displayWait) {
            break;
        }
    }
    endFrame(machine);
    return executed;
}

// The same frame with nothing to do between the instructions: they run as one batch.
inline int runFrame(Machine& machine, int instructionsPerFrame) {
    if (!beginFrame(machine)) {
        return 0;
    }
    const std::uint32_t count =
        instructionsPerFrame > 0 ? static_cast<std::uint32_t>(instructionsPerFrame) : 0;
    const std::uint32_t executed = machine.runInstructions(count, true);
    endFrame(machine);
    return static_cast<int>(executed);
}
