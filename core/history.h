#pragma once

#include "core/machine_state.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// The states a machine was in before each of its last instructions, newest last, so that it can
// be taken back one instruction at a time exactly as it was, the display included.
//
// The newest state is kept whole, in its byte format; each older one as the bytes in which it
// differs from the one after it. An instruction changes a few registers and at most a sprite's
// bytes, so 10,000 of them take a few hundred kilobytes, where 10,000 whole states of 4 KiB of
// memory would take 50 MB.
class InstructionHistory {
  public:
    static constexpr std::size_t defaultCapacity = 10'000;

    explicit InstructionHistory(std::size_t capacity = defaultCapacity) : capacity_(capacity) {}

    // The machine is about to run an instruction in `before`.
    void record(const MachineState& before);

    // Puts the newest recorded state into `state` and forgets it; false, with `state`
    // unchanged, when nothing is recorded.
    bool takeBack(MachineState& state);

    std::size_t size() const { return older_.size() + (newest_.empty() ? 0 : 1); }
    void clear();

  private:
    // The bytes of a state as those of the state after it with `runs` written over them:
    // each run an offset, a length and the bytes. `size` is the state's length.
    struct Delta {
        std::uint32_t size = 0;
        std::vector<std::uint8_t> runs;
    };

    static Delta difference(const std::vector<std::uint8_t>& from,
                            const std::vector<std::uint8_t>& to);
    static void apply(const Delta& delta, std::vector<std::uint8_t>& bytes);

    std::size_t capacity_;
    std::vector<std::uint8_t> newest_;
    std::deque<Delta> older_;
};
