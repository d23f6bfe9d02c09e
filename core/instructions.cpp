#include "core/instructions.h"

#include "core/display.h"
#include "core/faults.h"
#include "core/machine.h"

#include <cstring>

namespace {

constexpr std::uint32_t addressMask = Machine::memorySize - 1;

std::uint8_t& vx(Machine& m) {
    return m.V[(m.opcode >> 8) & 0xF];
}
std::uint8_t vy(const Machine& m) {
    return m.V[(m.opcode >> 4) & 0xF];
}
std::uint32_t x(const Machine& m) {
    return (m.opcode >> 8) & 0xF;
}
std::uint8_t nn(const Machine& m) {
    return m.opcode & 0xFF;
}
std::uint32_t nnn(const Machine& m) {
    return m.opcode & 0xFFF;
}

void skipIf(Machine& m, bool condition) {
    if (condition) {
        m.pc += 2;
    }
}

void jumpTo(Machine& m, std::uint32_t target) {
    m.pc = target - 2;
}

// Accesses through I wrap each address to 12 bits, so that an I raised past 0xFFF by FX1E
// never reaches outside memory.
std::uint8_t& atI(Machine& m, std::uint32_t offset) {
    return m.memory[(m.I + offset) & addressMask];
}

void setMode(Machine& m, bool hiRes) {
    m.hiRes = hiRes;
    m.host->updateDisplayGeometry(m);
}

} // namespace

void op00CN(Machine& m) {
    scrollDown(m);
}

void op00E0(Machine& m) {
    std::memset(m.display, 0, sizeof m.display);
    m.host->renderFrame(m);
}

void op00EE(Machine& m) {
    if (checkReturnStack(m)) {
        // No entry to take: pc and sp stay as they were, and the machine is halted.
        return;
    }
    --m.sp;
    m.pc = m.stack[m.sp];
}

void op00FB(Machine& m) {
    scrollRight(m);
}

void op00FC(Machine& m) {
    scrollLeft(m);
}

void op00FD(Machine& m) {
    m.raiseMessage("The game has requested to terminate the system.", MessageKind::exit);
}

void op00FE(Machine& m) {
    setMode(m, false);
}

void op00FF(Machine& m) {
    setMode(m, true);
}

void op1NNN(Machine& m) {
    jumpTo(m, nnn(m));
}

void op2NNN(Machine& m) {
    const std::uint32_t target = nnn(m);
    const bool reported = checkJumpTarget(m, target);
    if (m.sp >= static_cast<std::int32_t>(Machine::stackDepth)) {
        // One message per instruction: a bad target already halted the m.
        if (!reported) {
            reportFullStack(m, target);
        }
        return;
    }
    m.stack[m.sp] = m.pc;
    ++m.sp;
    jumpTo(m, target);
}

void op3XNN(Machine& m) {
    skipIf(m, vx(m) == nn(m));
}

void op4XNN(Machine& m) {
    skipIf(m, vx(m) != nn(m));
}

void op5XY0(Machine& m) {
    skipIf(m, vx(m) == vy(m));
}

void op6XNN(Machine& m) {
    vx(m) = nn(m);
}

void op7XNN(Machine& m) {
    vx(m) = static_cast<std::uint8_t>(vx(m) + nn(m));
}

void op8XY0(Machine& m) {
    vx(m) = vy(m);
}

void op8XY1(Machine& m) {
    vx(m) = vx(m) | vy(m);
}

void op8XY2(Machine& m) {
    vx(m) = vx(m) & vy(m);
}

void op8XY3(Machine& m) {
    vx(m) = vx(m) ^ vy(m);
}

// The flag instructions store VF first and then compute the result from the registers as they
// stand: with X = F the result replaces the flag, with Y = F the operand is the new flag.

void op8XY4(Machine& m) {
    m.V[0xF] = vx(m) + vy(m) > 0xFF ? 1 : 0;
    vx(m) = static_cast<std::uint8_t>(vx(m) + vy(m));
}

void op8XY5(Machine& m) {
    m.V[0xF] = vx(m) >= vy(m) ? 1 : 0;
    vx(m) = static_cast<std::uint8_t>(vx(m) - vy(m));
}

void op8XY6(Machine& m) {
    m.V[0xF] = vx(m) & 1;
    vx(m) = vx(m) >> 1;
}

void op8XY7(Machine& m) {
    m.V[0xF] = vy(m) >= vx(m) ? 1 : 0;
    vx(m) = static_cast<std::uint8_t>(vy(m) - vx(m));
}

void op8XYE(Machine& m) {
    m.V[0xF] = vx(m) >> 7;
    vx(m) = static_cast<std::uint8_t>(vx(m) << 1);
}

void op9XY0(Machine& m) {
    skipIf(m, vx(m) != vy(m));
}

void opANNN(Machine& m) {
    m.I = nnn(m);
}

void opBNNN(Machine& m) {
    jumpTo(m, nnn(m) + m.V[0]);
}

void opCXNN(Machine& m) {
    vx(m) = static_cast<std::uint8_t>(m.nextRandom() & nn(m));
}

void opDXYN(Machine& m) {
    if (m.halted) {
        return;
    }
    drawSprite(m, (m.opcode & 0xF) == 0);
}

// Only 16 keys exist: the low nibble of VX names the key.
void opEX9E(Machine& m) {
    skipIf(m, m.keys[vx(m) & 0xF] != 0);
}

void opEXA1(Machine& m) {
    skipIf(m, m.keys[vx(m) & 0xF] == 0);
}

void opFX07(Machine& m) {
    vx(m) = static_cast<std::uint8_t>(m.delayTimer);
}

void opFX0A(Machine& m) {
    // Waits for a held key, not a new press: the same FX0A runs again until one is held.
    const int key = m.lowestHeldKey();
    if (key >= 0 && key <= 15) {
        vx(m) = static_cast<std::uint8_t>(key);
    } else {
        m.pc -= 2;
    }
}

void opFX15(Machine& m) {
    m.delayTimer = vx(m);
}

void opFX18(Machine& m) {
    m.soundTimer = vx(m);
}

void opFX1E(Machine& m) {
    m.I += vx(m);
}

void opFX29(Machine& m) {
    m.I = vx(m) * 5u;
}

void opFX30(Machine& m) {
    m.I = vx(m) * 10u + Machine::largeFontAddress;
}

void opFX33(Machine& m) {
    const std::uint8_t value = vx(m);
    atI(m, 0) = value / 100;
    atI(m, 1) = value / 10 % 10;
    atI(m, 2) = value % 10;
}

void opFX55(Machine& m) {
    for (std::uint32_t k = 0; k <= x(m); ++k) {
        atI(m, k) = m.V[k];
    }
}

void opFX65(Machine& m) {
    for (std::uint32_t k = 0; k <= x(m); ++k) {
        m.V[k] = atI(m, k);
    }
}

void opFX75(Machine& m) {
    for (std::uint32_t k = 0; k <= x(m); ++k) {
        m.memory[Machine::flagSaveArea + k] = m.V[k];
    }
}

void opFX85(Machine& m) {
    for (std::uint32_t k = 0; k <= x(m); ++k) {
        m.V[k] = m.memory[Machine::flagSaveArea + k];
    }
}
