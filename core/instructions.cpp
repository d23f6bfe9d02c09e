#include "core/instructions.h"

#include "core/display.h"
#include "core/faults.h"
#include "core/host.h"
#include "core/machine.h"
#include "core/random.h"

#include <cstring>

namespace {

constexpr std::uint32_t addressMask = Machine::memorySize - 1;

std::uint8_t& vx() {
    return machine.V[(machine.opcode >> 8) & 0xF];
}
std::uint8_t vy() {
    return machine.V[(machine.opcode >> 4) & 0xF];
}
std::uint32_t x() {
    return (machine.opcode >> 8) & 0xF;
}
std::uint8_t nn() {
    return machine.opcode & 0xFF;
}
std::uint32_t nnn() {
    return machine.opcode & 0xFFF;
}

void skipIf(bool condition) {
    if (condition) {
        machine.pc += 2;
    }
}

void jumpTo(std::uint32_t target) {
    machine.pc = target - 2;
}

// Accesses through I wrap each address to 12 bits, so that an I raised past 0xFFF by FX1E
// never reaches outside memory.
std::uint8_t& atI(std::uint32_t offset) {
    return machine.memory[(machine.I + offset) & addressMask];
}

void setMode(bool hiRes) {
    machine.hiRes = hiRes;
    updateDisplayGeometry();
}

} // namespace

void op00CN() {
    scrollDown();
}

void op00E0() {
    std::memset(machine.display, 0, sizeof machine.display);
    renderFrame();
}

void op00EE() {
    if (checkReturnStack()) {
        // No entry to take: pc and sp stay as they were, and the machine is halted.
        return;
    }
    --machine.sp;
    machine.pc = machine.stack[machine.sp];
}

void op00FB() {
    scrollRight();
}

void op00FC() {
    scrollLeft();
}

void op00FD() {
    showMessage("The game has requested to terminate the system.", 128, 0, 0);
}

void op00FE() {
    setMode(false);
}

void op00FF() {
    setMode(true);
}

void op1NNN() {
    jumpTo(nnn());
}

void op2NNN() {
    const std::uint32_t target = nnn();
    const bool reported = checkJumpTarget(target);
    if (machine.sp >= static_cast<std::int32_t>(Machine::stackDepth)) {
        // One message per instruction: a bad target already halted the machine.
        if (!reported) {
            reportFullStack(target);
        }
        return;
    }
    machine.stack[machine.sp] = machine.pc;
    ++machine.sp;
    jumpTo(target);
}

void op3XNN() {
    skipIf(vx() == nn());
}

void op4XNN() {
    skipIf(vx() != nn());
}

void op5XY0() {
    skipIf(vx() == vy());
}

void op6XNN() {
    vx() = nn();
}

void op7XNN() {
    vx() = static_cast<std::uint8_t>(vx() + nn());
}

void op8XY0() {
    vx() = vy();
}

void op8XY1() {
    vx() = vx() | vy();
}

void op8XY2() {
    vx() = vx() & vy();
}

void op8XY3() {
    vx() = vx() ^ vy();
}

// The flag instructions store VF first and then compute the result from the registers as they
// stand: with X = F the result replaces the flag, with Y = F the operand is the new flag.

void op8XY4() {
    machine.V[0xF] = vx() + vy() > 0xFF ? 1 : 0;
    vx() = static_cast<std::uint8_t>(vx() + vy());
}

void op8XY5() {
    machine.V[0xF] = vx() >= vy() ? 1 : 0;
    vx() = static_cast<std::uint8_t>(vx() - vy());
}

void op8XY6() {
    machine.V[0xF] = vx() & 1;
    vx() = vx() >> 1;
}

void op8XY7() {
    machine.V[0xF] = vy() >= vx() ? 1 : 0;
    vx() = static_cast<std::uint8_t>(vy() - vx());
}

void op8XYE() {
    machine.V[0xF] = vx() >> 7;
    vx() = static_cast<std::uint8_t>(vx() << 1);
}

void op9XY0() {
    skipIf(vx() != vy());
}

void opANNN() {
    machine.I = nnn();
}

void opBNNN() {
    jumpTo(nnn() + machine.V[0]);
}

void opCXNN() {
    vx() = static_cast<std::uint8_t>(nextRandom() & nn());
}

void opDXYN() {
    if (appState.haltedOnError) {
        return;
    }
    drawSprite((machine.opcode & 0xF) == 0);
}

// Only 16 keys exist: the low nibble of VX names the key.
void opEX9E() {
    skipIf(machine.keys[vx() & 0xF] != 0);
}

void opEXA1() {
    skipIf(machine.keys[vx() & 0xF] == 0);
}

void opFX07() {
    vx() = static_cast<std::uint8_t>(machine.delayTimer);
}

void opFX0A() {
    // Waits for a held key, not a new press: the same FX0A runs again until one is held.
    const int key = firstHeldKey();
    if (key >= 0 && key <= 15) {
        vx() = static_cast<std::uint8_t>(key);
    } else {
        machine.pc -= 2;
    }
}

void opFX15() {
    machine.delayTimer = vx();
}

void opFX18() {
    machine.soundTimer = vx();
}

void opFX1E() {
    machine.I += vx();
}

void opFX29() {
    machine.I = vx() * 5u;
}

void opFX30() {
    machine.I = vx() * 10u + Machine::largeFontAddress;
}

void opFX33() {
    const std::uint8_t value = vx();
    atI(0) = value / 100;
    atI(1) = value / 10 % 10;
    atI(2) = value % 10;
}

void opFX55() {
    for (std::uint32_t k = 0; k <= x(); ++k) {
        atI(k) = machine.V[k];
    }
}

void opFX65() {
    for (std::uint32_t k = 0; k <= x(); ++k) {
        machine.V[k] = atI(k);
    }
}

void opFX75() {
    for (std::uint32_t k = 0; k <= x(); ++k) {
        machine.memory[Machine::flagSaveArea + k] = machine.V[k];
    }
}

void opFX85() {
    for (std::uint32_t k = 0; k <= x(); ++k) {
        machine.V[k] = machine.memory[Machine::flagSaveArea + k];
    }
}
