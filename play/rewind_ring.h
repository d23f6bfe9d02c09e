#pragma once

#include "core/history.h"
#include "core/machine_state.h"

#include <cstddef>
#include <cstdint>

// The states of play to rewind to: the last minute of play in at most 64 MB, the oldest going
// first. Play keeps a state a frame in real time and one every 1000 instructions in classic
// timing, at most one a frame's time there. Rewind takes the machine back as far in play as it
// has been held. Times are the front end's clock, in microseconds; the ring keeps none of its own.
//
// Time that was no play (the menu, the debugger, a dialog, a window being dragged) counts as at
// most a tenth of a second, both between two kept states and between two rewind steps, so that a
// stall neither leaves a gap in what is kept nor makes rewind jump over it.
class RewindRing {
  public:
    static constexpr std::int64_t keptPlay = 60'000'000;
    static constexpr std::size_t keptBytes = std::size_t{64} << 20;
    static constexpr std::uint32_t instructionsPerState = 1000;
    static constexpr std::int64_t framePeriod = 1'000'000 / 60;
    static constexpr std::int64_t longestStep = 100'000;

    // After a frame or a batch of `executed` instructions of play, at `now`: keeps `state` when
    // one is due. Nothing while rewinding.
    void keep(const MachineState& state, std::uint32_t executed, std::int64_t now);

    // Rewind starts at `now`: its first step shows the state a frame before at once.
    void start(std::int64_t now);
    // A step of rewind at `now`: takes `state` back to the state it was in as long ago in play as
    // rewind has been held. True when `state` changed.
    bool step(MachineState& state, std::int64_t now);
    // Rewind ends at `now`: the time held was no play, and the classic count starts again.
    void end(std::int64_t now);
    bool rewinding() const { return rewinding_; }

    // No state before now is kept (another rom, settings the rom did not play with so far).
    void clear();

    std::size_t size() const { return played_.size(); }
    std::size_t bytes() const { return played_.bytes(); }

  private:
    StateHistory played_{{.bytes = keptBytes, .span = keptPlay}};
    // The play time of the newest state kept (or of the state rewind reached), the time it was
    // kept at, and the classic instructions run since.
    std::int64_t playTime_ = 0;
    std::int64_t keptAt_ = 0;
    bool keptOne_ = false;
    std::uint32_t instructionsSince_ = 0;
    bool rewinding_ = false;
    // The play time that rewind takes the machine back to, and the time of its last step.
    std::int64_t target_ = 0;
    std::int64_t lastStepAt_ = 0;
};
