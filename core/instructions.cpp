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
    m.presentDisplay();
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
    // The address guard is Tavik's own: the other interpreters call wherever they are sent,
    // code a rom wrote past its end included.
    const bool reported = m.profile == Profile::tavik && checkJumpTarget(m, target);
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

// The logic quirk: the VIP's interpreter left VF at 0 after OR, AND and XOR.
void resetFlagForLogic(Machine& m) {
    if (m.quirks.logic) {
        m.V[0xF] = 0;
    }
}

void op8XY1(Machine& m) {
    vx(m) = vx(m) | vy(m);
    resetFlagForLogic(m);
}

void op8XY2(Machine& m) {
    vx(m) = vx(m) & vy(m);
    resetFlagForLogic(m);
}

void op8XY3(Machine& m) {
    vx(m) = vx(m) ^ vy(m);
    resetFlagForLogic(m);
}

// Tavik's flag instructions store VF first and then compute the result from the registers as
// they stand: with X = F the result replaces the flag, with Y = F the operand is the new flag.
// With resultBeforeFlag both come from the operands as they were; vX is stored first, so with
// X = F the flag wins.

namespace {

void storeResultThenFlag(Machine& m, unsigned result, unsigned flag) {
    vx(m) = static_cast<std::uint8_t>(result);
    m.V[0xF] = static_cast<std::uint8_t>(flag);
}

// The shifts take vX itself with the shift quirk, vY otherwise.
std::uint8_t shiftSource(Machine& m) {
    return m.quirks.shift ? vx(m) : vy(m);
}

} // namespace

void op8XY4(Machine& m) {
    if (m.quirks.resultBeforeFlag) {
        const unsigned sum = vx(m) + vy(m);
        storeResultThenFlag(m, sum, sum > 0xFF ? 1 : 0);
        return;
    }
    m.V[0xF] = vx(m) + vy(m) > 0xFF ? 1 : 0;
    vx(m) = static_cast<std::uint8_t>(vx(m) + vy(m));
}

void op8XY5(Machine& m) {
    if (m.quirks.resultBeforeFlag) {
        storeResultThenFlag(m, vx(m) - vy(m), vx(m) >= vy(m) ? 1 : 0);
        return;
    }
    m.V[0xF] = vx(m) >= vy(m) ? 1 : 0;
    vx(m) = static_cast<std::uint8_t>(vx(m) - vy(m));
}

void op8XY6(Machine& m) {
    if (m.quirks.resultBeforeFlag) {
        const std::uint8_t source = shiftSource(m);
        storeResultThenFlag(m, source >> 1, source & 1);
        return;
    }
    m.V[0xF] = shiftSource(m) & 1;
    vx(m) = shiftSource(m) >> 1;
}

void op8XY7(Machine& m) {
    if (m.quirks.resultBeforeFlag) {
        storeResultThenFlag(m, vy(m) - vx(m), vy(m) >= vx(m) ? 1 : 0);
        return;
    }
    m.V[0xF] = vy(m) >= vx(m) ? 1 : 0;
    vx(m) = static_cast<std::uint8_t>(vy(m) - vx(m));
}

void op8XYE(Machine& m) {
    if (m.quirks.resultBeforeFlag) {
        const std::uint8_t source = shiftSource(m);
        storeResultThenFlag(m, source << 1, source >> 7);
        return;
    }
    m.V[0xF] = shiftSource(m) >> 7;
    vx(m) = static_cast<std::uint8_t>(shiftSource(m) << 1);
}

void op9XY0(Machine& m) {
    skipIf(m, vx(m) != vy(m));
}

void opANNN(Machine& m) {
    m.I = nnn(m);
}

// With the jump quirk (CHIP-48 and SUPER-CHIP) the instruction reads BXNN: XNN + vX.
void opBNNN(Machine& m) {
    jumpTo(m, nnn(m) + (m.quirks.jump ? vx(m) : m.V[0]));
}

void opCXNN(Machine& m) {
    vx(m) = static_cast<std::uint8_t>(m.nextRandom() & nn(m));
}

void opDXYN(Machine& m) {
    if (m.halted) {
        return;
    }
    drawSprite(m, (m.opcode & 0xF) == 0);
    // The VIP drew only after the next vertical blank: in real time the frame ends here.
    if (m.quirks.vblank) {
        m.displayWait = true;
    }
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

namespace {

// The VIP's FX0A: a key seen held is remembered, and the instruction completes with it once it
// is released.
void waitForKeyRelease(Machine& m) {
    if (m.keyWaitHeld < 0) {
        m.keyWaitHeld = static_cast<std::int8_t>(m.lowestHeldKey());
    } else if (m.keys[m.keyWaitHeld] == 0) {
        vx(m) = static_cast<std::uint8_t>(m.keyWaitHeld);
        m.keyWaitHeld = -1;
        return;
    }
    m.pc -= 2;
}

} // namespace

void opFX0A(Machine& m) {
    if (m.quirks.keyWaitsForRelease) {
        waitForKeyRelease(m);
        return;
    }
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

namespace {

// Where FX55 and FX65 leave I: as it was (Tavik, SUPER-CHIP 1.1), advanced by X (CHIP-48,
// SUPER-CHIP 1.0) or past the last register (the VIP).
void advanceIAfterMemory(Machine& m) {
    if (!m.quirks.memoryLeaveIUnchanged) {
        m.I += x(m) + (m.quirks.memoryIncrementByX ? 0 : 1);
    }
}

} // namespace

void opFX55(Machine& m) {
    for (std::uint32_t k = 0; k <= x(m); ++k) {
        atI(m, k) = m.V[k];
    }
    advanceIAfterMemory(m);
}

void opFX65(Machine& m) {
    for (std::uint32_t k = 0; k <= x(m); ++k) {
        m.V[k] = atI(m, k);
    }
    advanceIAfterMemory(m);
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
