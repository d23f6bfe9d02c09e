#include "core/instructions.h"
#include "core/machine.h"

#include <cstdio>

namespace {

using Handler = void (*)(Machine&);

void unknownOpcode(Machine& m) {
    m.reportUnknownOpcode();
}

// 8XYN, indexed by the low nibble N.
constexpr Handler arithmeticTable[16] = {
    op8XY0,        // 8XY0
    op8XY1,        // 8XY1
    op8XY2,        // 8XY2
    op8XY3,        // 8XY3
    op8XY4,        // 8XY4
    op8XY5,        // 8XY5
    op8XY6,        // 8XY6
    op8XY7,        // 8XY7
    unknownOpcode, // 8XY8
    unknownOpcode, // 8XY9
    unknownOpcode, // 8XYA
    unknownOpcode, // 8XYB
    unknownOpcode, // 8XYC
    unknownOpcode, // 8XYD
    op8XYE,        // 8XYE
    unknownOpcode, // 8XYF
};

// Group 0 looks only at the low byte: 01E0 acts as 00E0.
void group0(Machine& m) {
    const std::uint8_t low = m.opcode & 0xFF;
    if ((low & 0xF0) == 0xC0) {
        op00CN(m);
        return;
    }
    switch (low) {
    case 0xE0:
        op00E0(m);
        return;
    case 0xEE:
        op00EE(m);
        return;
    case 0xFB:
        op00FB(m);
        return;
    case 0xFC:
        op00FC(m);
        return;
    case 0xFD:
        op00FD(m);
        return;
    case 0xFE:
        op00FE(m);
        return;
    case 0xFF:
        op00FF(m);
        return;
    default:
        // 00E1-00EF and 00F0-00FA pass as instructions that do nothing.
        if (low < 0xE0) {
            m.reportUnknownOpcode();
        }
        return;
    }
}

void group8(Machine& m) {
    arithmeticTable[m.opcode & 0xF](m);
}

// Group E: low bytes other than 9E and A1 do nothing.
void groupE(Machine& m) {
    switch (m.opcode & 0xFF) {
    case 0x9E:
        opEX9E(m);
        return;
    case 0xA1:
        opEXA1(m);
        return;
    default:
        return;
    }
}

void groupF(Machine& m) {
    switch (m.opcode & 0xFF) {
    case 0x07:
        opFX07(m);
        return;
    case 0x0A:
        opFX0A(m);
        return;
    case 0x15:
        opFX15(m);
        return;
    case 0x18:
        opFX18(m);
        return;
    case 0x1E:
        opFX1E(m);
        return;
    case 0x29:
        opFX29(m);
        return;
    case 0x30:
        opFX30(m);
        return;
    case 0x33:
        opFX33(m);
        return;
    case 0x55:
        opFX55(m);
        return;
    case 0x65:
        opFX65(m);
        return;
    case 0x75:
        opFX75(m);
        return;
    case 0x85:
        opFX85(m);
        return;
    default:
        m.reportUnknownOpcode();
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

void reportOutsideMemory(Machine& m) {
    char text[128];
    std::snprintf(text, sizeof text,
                  "Rom is trying to execute outside of memory at address 0x%X.\n",
                  static_cast<unsigned>(m.pc));
    m.raiseMessage(text, MessageKind::critical);
}

} // namespace

void Machine::reportUnknownOpcode() {
    if (opcode == 0x0000) {
        return;
    }
    char text[1000];
    std::snprintf(text, sizeof text,
                  "Rom is trying to execute unknown opcode 0x%.4X at address 0x%X.\n",
                  static_cast<unsigned>(opcode), static_cast<unsigned>(pc));
    raiseMessage(text, MessageKind::critical);
}

void Machine::stepInstruction() {
    // pc is 32-bit and jumps can carry it past memory: an opcode whose second byte would lie
    // beyond 0xFFF halts the machine without anything being read or executed.
    if (pc >= Machine::memorySize - 1) {
        reportOutsideMemory(*this);
        return;
    }
    opcode = static_cast<std::uint16_t>(memory[pc] << 8 | memory[pc + 1]);
    opcodeTable[opcode >> 12](*this);
    lastOpcode = opcode;
    lastOpcodeAddress = pc;
    pc += 2;
}
