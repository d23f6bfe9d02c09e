#include "core/cpu.h"

#include "core/host.h"
#include "core/instructions.h"
#include "core/machine.h"

#include <cstdio>

namespace {

using Handler = void (*)();

// 8XYN, indexed by the low nibble N.
constexpr Handler arithmeticTable[16] = {
    op8XY0,              // 8XY0
    op8XY1,              // 8XY1
    op8XY2,              // 8XY2
    op8XY3,              // 8XY3
    op8XY4,              // 8XY4
    op8XY5,              // 8XY5
    op8XY6,              // 8XY6
    op8XY7,              // 8XY7
    reportUnknownOpcode, // 8XY8
    reportUnknownOpcode, // 8XY9
    reportUnknownOpcode, // 8XYA
    reportUnknownOpcode, // 8XYB
    reportUnknownOpcode, // 8XYC
    reportUnknownOpcode, // 8XYD
    op8XYE,              // 8XYE
    reportUnknownOpcode, // 8XYF
};

// Group 0 looks only at the low byte: 01E0 acts as 00E0.
void group0() {
    const std::uint8_t low = machine.opcode & 0xFF;
    if ((low & 0xF0) == 0xC0) {
        op00CN();
        return;
    }
    switch (low) {
    case 0xE0:
        op00E0();
        return;
    case 0xEE:
        op00EE();
        return;
    case 0xFB:
        op00FB();
        return;
    case 0xFC:
        op00FC();
        return;
    case 0xFD:
        op00FD();
        return;
    case 0xFE:
        op00FE();
        return;
    case 0xFF:
        op00FF();
        return;
    default:
        // 00E1-00EF and 00F0-00FA pass as instructions that do nothing.
        if (low < 0xE0) {
            reportUnknownOpcode();
        }
        return;
    }
}

void group8() {
    arithmeticTable[machine.opcode & 0xF]();
}

// Group E: low bytes other than 9E and A1 do nothing.
void groupE() {
    switch (machine.opcode & 0xFF) {
    case 0x9E:
        opEX9E();
        return;
    case 0xA1:
        opEXA1();
        return;
    default:
        return;
    }
}

void groupF() {
    switch (machine.opcode & 0xFF) {
    case 0x07:
        opFX07();
        return;
    case 0x0A:
        opFX0A();
        return;
    case 0x15:
        opFX15();
        return;
    case 0x18:
        opFX18();
        return;
    case 0x1E:
        opFX1E();
        return;
    case 0x29:
        opFX29();
        return;
    case 0x30:
        opFX30();
        return;
    case 0x33:
        opFX33();
        return;
    case 0x55:
        opFX55();
        return;
    case 0x65:
        opFX65();
        return;
    case 0x75:
        opFX75();
        return;
    case 0x85:
        opFX85();
        return;
    default:
        reportUnknownOpcode();
        return;
    }
}

// Indexed by the top nibble of the opcode.
constexpr Handler opcodeTable[16] = {
    group0, // 0NNN
    op1NNN, // 1NNN
    op2NNN, // 2NNN
    op3XNN, // 3XNN
    op4XNN, // 4XNN
    op5XY0, // 5XY0
    op6XNN, // 6XNN
    op7XNN, // 7XNN
    group8, // 8XYN
    op9XY0, // 9XY0
    opANNN, // ANNN
    opBNNN, // BNNN
    opCXNN, // CXNN
    opDXYN, // DXYN
    groupE, // EXNN
    groupF, // FXNN
};

void reportOutsideMemory() {
    char text[128];
    std::snprintf(text, sizeof text,
                  "Rom is trying to execute outside of memory at address 0x%X.\n",
                  static_cast<unsigned>(machine.pc));
    showMessage(text, 129, 0, 0);
}

} // namespace

void reportUnknownOpcode() {
    if (machine.opcode == 0x0000) {
        return;
    }
    char text[1000];
    std::snprintf(text, sizeof text,
                  "Rom is trying to execute unknown opcode 0x%.4X at address 0x%X.\n",
                  static_cast<unsigned>(machine.opcode), static_cast<unsigned>(machine.pc));
    showMessage(text, 129, 0, 0);
}

void stepInstruction() {
    // pc is 32-bit and jumps can carry it past memory: an opcode whose second byte would lie
    // beyond 0xFFF halts the machine without anything being read or executed.
    if (machine.pc >= Machine::memorySize - 1) {
        reportOutsideMemory();
        return;
    }
    machine.opcode = static_cast<std::uint16_t>(machine.memory[machine.pc] << 8 |
                                                machine.memory[machine.pc + 1]);
    opcodeTable[machine.opcode >> 12]();
    machine.lastOpcode = machine.opcode;
    machine.lastOpcodeAddress = machine.pc;
    machine.pc += 2;
}
