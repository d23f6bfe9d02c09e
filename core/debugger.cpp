/*
 * Drives a machine one instruction at a time toward a goal. A start method sets `goal_`, and for
 * calls `depth_` too; `advance` then records the state, steps and tests the goal until it has a
 * reason to stop. Of its stops, only running out of budget keeps the goal for the next `advance`.
 */
#include "core/debugger.h"

void Debugger::startStepIn() {
    goal_ = Goal::oneInstruction;
}

void Debugger::startStepOver(const Machine& machine) {
    const std::uint32_t at = machine.pc & machine.addressMask();
    const bool call = (machine.memory[at] & 0xF0) == 0x20;
    if (!call) {
        startStepIn();
        return;
    }
    goal_ = Goal::returnBelow;
    // With sp at 3, `depth_` is 4: the call raises sp to 4, nested calls take it higher, and its
    // own return brings it back below 4.
    depth_ = machine.sp + 1;
}

void Debugger::startStepOut(const Machine& machine) {
    goal_ = Goal::returnBelow;
    depth_ = machine.sp;
}

void Debugger::startRun() {
    goal_ = Goal::breakpoint;
}

DebugStop Debugger::advance(Machine& machine, std::uint64_t budget) {
    if (goal_ == Goal::none) {
        return DebugStop::done;
    }
    if (goal_ == Goal::returnBelow && depth_ == 0) {
        goal_ = Goal::none;
        return DebugStop::noCall;
    }
    for (std::uint64_t run = 0; run < budget; ++run) {
        if (machine.halted) {
            goal_ = Goal::none;
            return DebugStop::halted;
        }
        // Recorded before the step, so even an instruction that halts the machine can be taken
        // back.
        history_.record(machine.state());
        step_(machine);
        if (machine.halted) {
            goal_ = Goal::none;
            return DebugStop::halted;
        }
        const bool reached =
            goal_ == Goal::oneInstruction || (goal_ == Goal::returnBelow && machine.sp < depth_);
        if (reached) {
            goal_ = Goal::none;
            return DebugStop::done;
        }
        if (breakpointAt(machine.pc)) {
            goal_ = Goal::none;
            return DebugStop::breakpoint;
        }
    }
    return DebugStop::unfinished;
}

bool Debugger::stepBack(Machine& machine) {
    goal_ = Goal::none;
    if (!history_.takeBack(machine.state())) {
        return false;
    }
    machine.stateRestored();
    return true;
}
