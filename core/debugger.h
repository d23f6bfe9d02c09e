#pragma once

#include "core/history.h"
#include "core/machine.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>

// Why the debugger stopped running the machine.
enum class DebugStop : std::uint8_t {
    done,       // the step, the step over or the step out is complete
    breakpoint, // pc reached a breakpoint (after at least one instruction)
    halted,     // the machine halted: a critical or an exit message
    unfinished, // the budget of instructions ran out first; `advance` goes on from there
    noCall,     // a step out with no call to return from: nothing ran
};

// Runs a machine under control: one instruction, a call as a whole, up to the current call's
// return, or up to the next breakpoint, and back again instruction by instruction.
//
// Every instruction runs through `step`, which runs it as the program would (with the timer
// divider and the key refresh of classic timing, or inside a frame in real time), so the
// debugger changes nothing of how the rom runs. The history records the state before each of
// them: only the instructions run through the debugger are taken back, so a machine that runs
// without it pays nothing.
class Debugger {
  public:
    using Step = std::function<void(Machine&)>;

    // The instructions that step back can take back, the last ones run.
    static constexpr std::size_t historyCapacity = 10'000;

    explicit Debugger(Step step) : step_(std::move(step)) {}

    // The goals; each is reached by `advance`, in as many calls as its budgets need.
    void startStepIn();
    // A call (2NNN) runs up to its return; any other instruction is a step in.
    void startStepOver(const Machine& machine);
    // Runs until the current call returns; `advance` then reports noCall when there is none.
    void startStepOut(const Machine& machine);
    // Runs until a breakpoint is reached or the machine halts.
    void startRun();

    // Runs at most `budget` instructions toward the goal that was started; with none, nothing
    // runs and the answer is done.
    DebugStop advance(Machine& machine, std::uint64_t budget);

    // Takes the machine back to the state before the last instruction the debugger ran: false,
    // with nothing changed, once the history is empty.
    bool stepBack(Machine& machine);

    void toggleBreakpoint(std::uint32_t address) { breakpoints_.flip(address & 0xFFFF); }
    bool breakpointAt(std::uint32_t address) const { return breakpoints_.test(address & 0xFFFF); }
    bool anyBreakpoint() const { return breakpoints_.any(); }

    std::size_t historySize() const { return history_.size(); }
    // The machine was given another state from outside (a loaded state, another rom): its
    // history no longer leads to it.
    void forgetHistory() { history_.clear(); }

  private:
    enum class Goal : std::uint8_t { none, oneInstruction, returnBelow, breakpoint };

    Step step_;
    StateHistory history_{{.states = historyCapacity}};
    std::bitset<0x10000> breakpoints_;
    Goal goal_ = Goal::none;
    // returnBelow: the goal is reached once the stack is shallower than this.
    std::int32_t depth_ = 0;
};
