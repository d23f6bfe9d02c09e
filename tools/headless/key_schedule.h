#pragma once

#include "tools/headless/arguments.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

// Drives the keypad from the --key holds: before each step the keys held at that step are set
// and all others released. The flags change only at the first and after the last step of a
// hold, so between those steps applying the schedule costs one comparison.
class KeySchedule {
  public:
    explicit KeySchedule(std::vector<KeyHold> holds) : holds_(std::move(holds)) {}

    // Brings `keys` to the state of `step`; steps must be applied in increasing order.
    void apply(std::uint64_t step, std::uint8_t (&keys)[16]);

    // The first step after the one last applied at which the keys may change; the maximum when
    // no hold is left to begin or end.
    std::uint64_t nextChange() const {
        return holds_.empty() ? std::numeric_limits<std::uint64_t>::max() : nextChange_;
    }

  private:
    std::vector<KeyHold> holds_;
    std::uint64_t nextChange_ = 0;
};
