#pragma once

#include "core/machine.h"
#include "tests/core/host_doubles.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>
#include <vector>

// A register and its value: V[first] = second.
using RegisterValue = std::pair<int, int>;

// Every test starts from the program's start state with nothing recorded, a rom image that
// reaches to the end of memory (so no call target is past the rom) and the default settings.
class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override;

    // Writes big-endian opcodes into memory from `address` on.
    static void place(std::initializer_list<std::uint16_t> opcodes,
                      std::uint32_t address = Machine::romStart);
    static void setRegisters(const std::vector<RegisterValue>& values);
    static void expectRegisters(const std::vector<RegisterValue>& values);
    static void step(int count = 1);
};
