#include "core/instructions.h"

#include "core/display.h"
#include "core/faults.h"
#include "core/machine.h"

#include <cstring>

namespace {

std::uint8_t& vx(Machine& m) {
    return m.V[(m.opcode >> 8) & 0xF];
}
std::uint32_t x(const Machine& m) {
    return (m.opcode >> 8) & 0xF;
}
std::uint32_t nnn(const Machine& m) {
    return m.opcode & 0xFFF;
}

void jumpTo(Machine& m, std::uint32_t target) {
    m.pc = target - 2;
}

// Accesses through I wrap each address to the profile's memory, so that an I raised past its
// end by FX1E never reaches outside memory.
std::uint8_t& atI(Machine& m, std::uint32_t offset) {
    return m.memory[(m.I + offset) & m.addressMask()];
}

std::uint32_t y(const Machine& m) {
    return (m.opcode >> 4) & 0xF;
}

// XO-CHIP's mode switch clears both planes; the older machines keep the picture as it was.
void setMode(Machine& m, bool hiRes) {
    m.hiRes = hiRes;
    if (profileInfo(m.profile).xoChip) {
        std::memset(m.display, 0, sizeof m.display);
        m.displayChanged = true;
    }
    m.host->updateDisplayGeometry(m);
}

} // namespace

void op00CN(Machine& m) {
    scrollDown(m);
}

void op00DN(Machine& m) {
    scrollUp(m);
}

// Clears the selected planes only: every machine but XO-CHIP has plane 1 alone.
void op00E0(Machine& m) {
    const auto kept = static_cast<std::uint8_t>(~m.planes);
    for (std::uint8_t& cell : m.display) {
        cell &= kept;
    }
    m.presentDisplay();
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

void op2NNN(Machine& m) {
    const std::uint32_t target = nnn(m);
    // One message per instruction: a bad target halts the machine, and the call itself goes
    // ahead unless the stack is full.
    const CallFault fault = callFault(m, target, guardsCallTargets(m.profile));
    reportCallFault(m, fault, target);
    if (m.sp >= static_cast<std::int32_t>(Machine::stackDepth)) {
        return;
    }
    m.stack[m.sp] = m.pc;
    ++m.sp;
    jumpTo(m, target);
}

// XO-CHIP's register ranges: VX..VY and I, I+1, ... in the order written, backwards when
// X > Y; `move` copies between a register and its byte. I stays.
template <typename Move>
void forRegisterRange(Machine& m, Move move) {
    const std::uint32_t from = x(m);
    const std::uint32_t to = y(m);
    const std::uint32_t count = (from > to ? from - to : to - from) + 1;
    for (std::uint32_t k = 0; k < count; ++k) {
        move(m.V[from > to ? from - k : from + k], atI(m, k));
    }
}

void op5XY2(Machine& m) {
    forRegisterRange(m, [](std::uint8_t& reg, std::uint8_t& byte) { byte = reg; });
}

void op5XY3(Machine& m) {
    forRegisterRange(m, [](std::uint8_t& reg, std::uint8_t& byte) { reg = byte; });
}

void opDXYN(Machine& m) {
    if (m.halted) {
        return;
    }
    drawSprite(m, (m.opcode & 0xF) == 0);
    // The VIP drew only after the next vertical blank, the HP48 in its 64 x 32 mode too: in
    // real time the frame ends here.
    if (m.quirks.vblank || (m.quirks.lowResOnLargeGrid && !m.hiRes)) {
        m.displayWait = true;
    }
}

namespace {

// The old interpreters' FX0A: a key seen held is remembered, and the instruction completes with it
// once it is released.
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

namespace {

// Where FX55 and FX65 leave I: as it was (Tavik, SUPER-CHIP 1.1), advanced by X (CHIP-48,
// SUPER-CHIP 1.0) or past the last register (the VIP).
void advanceIAfterMemory(Machine& m) {
    if (!m.quirks.memoryLeaveIUnchanged) {
        m.I += x(m) + (m.quirks.memoryIncrementByX ? 0 : 1);
    }
    // XO-CHIP's I is a 16-bit register.
    if (profileInfo(m.profile).xoChip) {
        m.I &= 0xFFFF;
    }
}

} // namespace

// I = the word after the opcode. The cycle moves pc past both words.
void opF000(Machine& m) {
    const std::uint32_t mask = m.addressMask();
    m.I =
        static_cast<std::uint32_t>(m.memory[(m.pc + 2) & mask] << 8 | m.memory[(m.pc + 3) & mask]);
}

void opFN01(Machine& m) {
    m.planes = x(m) & 3;
}

// A copy: later writes to memory leave the pattern as it was.
void opF002(Machine& m) {
    for (std::uint32_t k = 0; k < m.audioPattern.size(); ++k) {
        m.audioPattern[k] = atI(m, k);
    }
}

void opFX3A(Machine& m) {
    m.pitch = vx(m);
}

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

namespace {

// FX75 and FX85's registers: the profile's own, of which a larger X reaches the last, or on
// Tavik's machine memory at flagSaveArea. Returns the registers from V0 on that they cover.
std::uint8_t* flagRegisters(Machine& m, std::uint32_t& count) {
    const std::uint32_t own = profileInfo(m.profile).flagRegisters;
    count = own == 0 || x(m) < own ? x(m) + 1 : own;
    return own == 0 ? m.memory + Machine::flagSaveArea : m.flagRegisters;
}

} // namespace

void opFX75(Machine& m) {
    std::uint32_t count = 0;
    std::uint8_t* const flags = flagRegisters(m, count);
    for (std::uint32_t k = 0; k < count; ++k) {
        flags[k] = m.V[k];
    }
}

void opFX85(Machine& m) {
    std::uint32_t count = 0;
    const std::uint8_t* const flags = flagRegisters(m, count);
    for (std::uint32_t k = 0; k < count; ++k) {
        m.V[k] = flags[k];
    }
}
