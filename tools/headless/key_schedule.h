#pragma once

#include "tools/headless/arguments.h"

#include <cstdint>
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

  private:
    std::vector<KeyHold> holds_;
    std::uint64_t nextChange_ = 0;
};
