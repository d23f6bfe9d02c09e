#pragma once

#include "core/machine.h"
#include "core/none_host.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>
#include <vector>

// A register and its value: V[first] = second.
using RegisterValue = std::pair<int, int>;

// Every test runs a machine of its own in the start state, on a host that records what it was
// asked, with a rom image that reaches to the end of memory (so no call target is past the rom).
class CoreTest : public ::testing::Test {
  protected:
    // A fresh host and machine; tests that loop over cases call it again for each case.
    void SetUp() override {
        host = NoneHost{};
        machine = Machine{host};
        machine.romEnd = machine.memoryLimit;
    }

    // Writes big-endian opcodes into memory from `address` on.
    void place(std::initializer_list<std::uint16_t> opcodes,
               std::uint32_t address = Machine::romStart);
    void setRegisters(const std::vector<RegisterValue>& values);
    void expectRegisters(const std::vector<RegisterValue>& values);
    void step(int count = 1);

    NoneHost host;
    Machine machine{host};
};
