/*
 * Shared helpers that write opcodes and registers straight into the machine, step it and compare
 * registers, so a test reads as program, run and expected state.
 */
#include "tests/core/core_test.h"

void CoreTest::place(std::initializer_list<std::uint16_t> opcodes, std::uint32_t address) {
    for (const std::uint16_t opcode : opcodes) {
        // High byte first: 0x6A01 at 0x200 puts 0x6A at 0x200 and 0x01 at 0x201.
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
        machine.stepInstruction();
    }
}
