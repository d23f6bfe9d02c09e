#include "tests/core/core_test.h"

#include "core/cpu.h"
#include "core/settings.h"
#include "core/timers.h"

void CoreTest::SetUp() {
    machine = Machine{};
    machine.romEnd = Machine::memorySize;
    appState.stopRequested = false;
    appState.exitRequested = false;
    appState.haltedOnError = false;
    appState.romLoaded = false;
    appState.menuSelection = 0;
    settings = Settings{};
    stepCounter = 0;
    host = HostRecord{};
}

void CoreTest::place(std::initializer_list<std::uint16_t> opcodes, std::uint32_t address) {
    for (const std::uint16_t opcode : opcodes) {
        machine.memory[address++] = static_cast<std::uint8_t>(opcode >> 8);
        machine.memory[address++] = static_cast<std::uint8_t>(opcode);
    }
}

void CoreTest::setRegisters(const std::vector<RegisterValue>& values) {
    for (const auto& [index, value] : values) {
        machine.V[index] = static_cast<std::uint8_t>(value);
    }
}

void CoreTest::expectRegisters(const std::vector<RegisterValue>& values) {
    for (const auto& [index, value] : values) {
        EXPECT_EQ(machine.V[index], value) << "V" << std::hex << std::uppercase << index;
    }
}

void CoreTest::step(int count) {
    for (int i = 0; i < count; ++i) {
        stepInstruction();
    }
}
