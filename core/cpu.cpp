#include "core/faults.h"
#include "core/instructions.h"
#include "core/machine.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>

namespace {

// Every opcode pattern of the instruction set, in order, and the two ways of doing nothing.
enum class Pattern : std::uint8_t {
    unknown, // reported as an unknown opcode
    ignored, // the zero word, 00E1-00EF, 00F0-00FA and EXNN other than EX9E and EXA1
    p00CN,
    p00E0,
    p00EE,
    p00FB,
    p00FC,
    p00FD,
    p00FE,
    p00FF,
    p1NNN,
    p2NNN,
    p3XNN,
    p4XNN,
    p5XY0,
    p6XNN,
    p7XNN,
    p8XY0,
    p8XY1,
    p8XY2,
    p8XY3,
    p8XY4,
    p8XY5,
    p8XY6,
    p8XY7,
    p8XYE,
    p9XY0,
    pANNN,
    pBNNN,
    pCXNN,
    pDXYN,
    pEX9E,
    pEXA1,
    pFX07,
    pFX0A,
    pFX15,
    pFX18,
    pFX1E,
    pFX29,
    pFX30,
    pFX33,
    pFX55,
    pFX65,
    pFX75,
    pFX85,
};
constexpr std::size_t patternCount = static_cast<std::size_t>(Pattern::pFX85) + 1;

// Group 0 looks only at the low byte: 01E0 acts as 00E0.
constexpr Pattern decodeGroup0(std::uint16_t opcode) {
    const std::uint8_t low = opcode & 0xFF;
    if (opcode == 0x0000) {
        return Pattern::ignored;
    }
    if ((low & 0xF0) == 0xC0) {
        return Pattern::p00CN;
    }
    switch (low) {
    case 0xE0:
        return Pattern::p00E0;
    case 0xEE:
        return Pattern::p00EE;
    case 0xFB:
        return Pattern::p00FB;
    case 0xFC:
        return Pattern::p00FC;
    case 0xFD:
        return Pattern::p00FD;
    case 0xFE:
        return Pattern::p00FE;
    case 0xFF:
        return Pattern::p00FF;
    default:
        return low < 0xE0 ? Pattern::unknown : Pattern::ignored;
    }
}

constexpr Pattern decodeGroup8(std::uint16_t opcode) {
    constexpr Pattern byLowNibble[16] = {
        Pattern::p8XY0,   Pattern::p8XY1,   Pattern::p8XY2,   Pattern::p8XY3,
        Pattern::p8XY4,   Pattern::p8XY5,   Pattern::p8XY6,   Pattern::p8XY7,
        Pattern::unknown, Pattern::unknown, Pattern::unknown, Pattern::unknown,
        Pattern::unknown, Pattern::unknown, Pattern::p8XYE,   Pattern::unknown,
    };
    return byLowNibble[opcode & 0xF];
}

constexpr Pattern decodeGroupF(std::uint16_t opcode) {
    switch (opcode & 0xFF) {
    case 0x07:
        return Pattern::pFX07;
    case 0x0A:
        return Pattern::pFX0A;
    case 0x15:
        return Pattern::pFX15;
    case 0x18:
        return Pattern::pFX18;
    case 0x1E:
        return Pattern::pFX1E;
    case 0x29:
        return Pattern::pFX29;
    case 0x30:
        return Pattern::pFX30;
    case 0x33:
        return Pattern::pFX33;
    case 0x55:
        return Pattern::pFX55;
    case 0x65:
        return Pattern::pFX65;
    case 0x75:
        return Pattern::pFX75;
    case 0x85:
        return Pattern::pFX85;
    default:
        return Pattern::unknown;
    }
}

// 5XYN and 9XYN compare whatever N is.
constexpr Pattern decode(std::uint16_t opcode) {
    switch (opcode >> 12) {
    case 0x0:
        return decodeGroup0(opcode);
    case 0x1:
        return Pattern::p1NNN;
    case 0x2:
        return Pattern::p2NNN;
    case 0x3:
        return Pattern::p3XNN;
    case 0x4:
        return Pattern::p4XNN;
    case 0x5:
        return Pattern::p5XY0;
    case 0x6:
        return Pattern::p6XNN;
    case 0x7:
        return Pattern::p7XNN;
    case 0x8:
        return decodeGroup8(opcode);
    case 0x9:
        return Pattern::p9XY0;
    case 0xA:
        return Pattern::pANNN;
    case 0xB:
        return Pattern::pBNNN;
    case 0xC:
        return Pattern::pCXNN;
    case 0xD:
        return Pattern::pDXYN;
    case 0xE:
        switch (opcode & 0xFF) {
        case 0x9E:
            return Pattern::pEX9E;
        case 0xA1:
            return Pattern::pEXA1;
        default:
            return Pattern::ignored;
        }
    default:
        return decodeGroupF(opcode);
    }
}

// The pattern of every opcode, so that an instruction is dispatched by one lookup and one jump.
constexpr std::array<Pattern, 0x10000> decodeTable = [] {
    std::array<Pattern, 0x10000> table{};
    for (std::uint32_t opcode = 0; opcode < table.size(); ++opcode) {
        table[opcode] = decode(static_cast<std::uint16_t>(opcode));
    }
    return table;
}();

constexpr std::uint32_t addressMask = Machine::memorySize - 1;

// The big-endian opcode at `at`, read as one 16-bit word and zero-extended before its bytes are
// swapped: a 16-bit swap is compiled, where the processor has movbe, into a load of the low
// half of a register that still holds the last jump target, and each fetch then waits on it.
std::uint32_t fetchOpcode(const std::uint8_t* at) {
    std::uint16_t word;
    std::memcpy(&word, at, sizeof word);
    if constexpr (std::endian::native == std::endian::little) {
        return __builtin_bswap32(std::uint32_t{word}) >> 16;
    }
    return word;
}

void reportOutsideMemory(Machine& m) {
    char text[128];
    std::snprintf(text, sizeof text,
                  "Rom is trying to execute outside of memory at address 0x%X.\n",
                  static_cast<unsigned>(m.pc));
    m.raiseMessage(text, MessageKind::critical);
}

// The register fields of an opcode.
constexpr std::uint32_t xOf(std::uint32_t opcode) {
    return (opcode >> 8) & 0xF;
}
constexpr std::uint32_t yOf(std::uint32_t opcode) {
    return (opcode >> 4) & 0xF;
}

// The machine brought up to date with a batch's locals. Once an instruction of the batch has
// completed, the last opcode's address is pc - 2.
void storeState(Machine& m, std::uint32_t pc, std::uint32_t opcode, std::uint16_t lastOpcode,
                bool anyCompleted) {
    m.pc = pc;
    m.opcode = static_cast<std::uint16_t>(opcode);
    m.lastOpcode = lastOpcode;
    if (anyCompleted) {
        m.lastOpcodeAddress = pc - 2;
    }
}

// Runs one instruction, or a report, in its handler on the machine brought up to date; true
// when the batch must end after it: a halt, a display wait when `stopAtDisplayWait`, a present
// when `stopAtPresent`. Kept out of the batch, whose locals then never leave the registers.
[[gnu::noinline]] bool runHandler(Machine& m, void (*handler)(Machine&), std::uint32_t pc,
                                  std::uint32_t opcode, std::uint16_t lastOpcode, bool anyCompleted,
                                  bool stopAtDisplayWait, bool stopAtPresent) {
    storeState(m, pc, opcode, lastOpcode, anyCompleted);
    handler(m);
    const bool presented = std::exchange(m.presentedInBatch, false);
    return m.halted || (stopAtPresent && presented) || (stopAtDisplayWait && m.displayWait);
}

// The instructions up to and including the one after which the timer divider ticks next: the
// divider ticks after an instruction when the count it finds has reached the delay, then
// counts that instruction as the first of the next tick.
std::uint64_t instructionsUntilTick(const Machine& m) {
    const std::uint64_t counted = m.stepCounter;
    const std::uint64_t delay = static_cast<std::uint32_t>(m.registerDelay);
    return counted >= delay ? 1 : delay - counted + 1;
}

// The end-of-sound beep, on the machine brought up to date.
[[gnu::noinline]] void beep(Machine& m, std::uint32_t pc, std::uint32_t opcode,
                            std::uint16_t lastOpcode, bool anyCompleted) {
    storeState(m, pc, opcode, lastOpcode, anyCompleted);
    m.host->beep();
}

// The divider's tick, with the end-of-sound beep when it takes the sound timer from 1 to 0.
void tick(Machine& m, std::uint32_t pc, std::uint32_t opcode, std::uint16_t lastOpcode,
          bool anyCompleted) {
    const bool soundEnds = m.soundTimer == 1;
    m.tickTimers();
    m.stepCounter = 1;
    if (soundEnds) {
        beep(m, pc, opcode, lastOpcode, anyCompleted);
    }
}

// The divider's count at the end of a batch of `executed` instructions.
void finishDivider(Machine& m, std::uint32_t executed, std::uint64_t tickAt,
                   std::uint32_t countedFrom) {
    if (executed == tickAt) {
        tick(m, m.pc, m.opcode, m.lastOpcode, false);
    } else {
        m.stepCounter += executed - countedFrom;
    }
}

// Runs up to `count` instructions with pc, the opcode and the last opcode in locals. The simple
// instructions run here on the decoded fields; the rare ones and every fault run in their
// handlers (core/instructions.h, core/faults.h) on a machine brought up to date first. Only
// those can halt the machine or end a frame, so only they are followed by a check.
// `TavikQuirks` compiles the quirk branches away for Tavik's own machine.
//
// While an instruction runs, pc holds its address; instructions that move pc set it 2 short
// of where execution continues. Afterwards the instruction becomes the last opcode, recorded
// at pc as the instruction left it, and pc advances by 2: so once an instruction of the batch
// has completed, the last opcode's address is always pc - 2 and needs no record of its own.
template <bool TavikQuirks>
std::uint32_t runBatch(Machine& m, std::uint32_t count, bool stopAtDisplayWait, bool divider) {
    const Quirks q = TavikQuirks ? quirksOf(Profile::tavik) : m.quirks;
    const bool callGuard = TavikQuirks || m.profile == Profile::tavik;
    std::uint8_t* const memory = m.memory;
    std::uint8_t* const V = m.V;
    std::uint32_t pc = m.pc;
    std::uint32_t opcode = m.opcode;
    std::uint16_t lastOpcode = m.lastOpcode;
    std::uint32_t executed = 0;
    // With the divider, the batch runs in stretches up to the next tick, which falls after
    // instruction `tickAt` of the batch; `countedFrom` instructions were counted before it.
    std::uint64_t tickAt = divider ? instructionsUntilTick(m) : std::uint64_t{count} + 1;
    std::uint32_t countedFrom = 0;
    std::uint32_t stretchEnd = tickAt < count ? static_cast<std::uint32_t>(tickAt) : count;

// Hands the current instruction to `handler`, then reads the locals back rather than keeping
// them through the call (fewer values live through calls leave the hot ones in registers), and
// ends the batch after it when the handler says so.
#define TAVIK_HAND_OVER(handler)                                                                   \
    do {                                                                                           \
        const bool stop = runHandler(m, handler, pc, opcode, lastOpcode, executed > 1,             \
                                     stopAtDisplayWait, divider);                                  \
        pc = m.pc;                                                                                 \
        opcode = m.opcode;                                                                         \
        lastOpcode = m.lastOpcode;                                                                 \
        if (stop) {                                                                                \
            goto stopAfter;                                                                        \
        }                                                                                          \
    } while (false)

    // The code of each pattern, in the order of `Pattern`.
    static const void* const patternCode[] = {
        &&unknown, &&ignored, &&i00CN, &&i00E0, &&i00EE, &&i00FB, &&i00FC, &&i00FD, &&i00FE,
        &&i00FF,   &&i1NNN,   &&i2NNN, &&i3XNN, &&i4XNN, &&i5XY0, &&i6XNN, &&i7XNN, &&i8XY0,
        &&i8XY1,   &&i8XY2,   &&i8XY3, &&i8XY4, &&i8XY5, &&i8XY6, &&i8XY7, &&i8XYE, &&i9XY0,
        &&iANNN,   &&iBNNN,   &&iCXNN, &&iDXYN, &&iEX9E, &&iEXA1, &&iFX07, &&iFX0A, &&iFX15,
        &&iFX18,   &&iFX1E,   &&iFX29, &&iFX30, &&iFX33, &&iFX55, &&iFX65, &&iFX75, &&iFX85,
    };
    static_assert(std::size(patternCode) == patternCount);

// Ends an instruction that completed: it becomes the last opcode and pc moves past it; then the
// next instruction is fetched and dispatched right here, so that the code of every pattern
// ends in an indirect jump of its own, which the processor predicts from that pattern.
#define TAVIK_NEXT_INSTRUCTION()                                                                   \
    do {                                                                                           \
        lastOpcode = static_cast<std::uint16_t>(opcode);                                           \
        pc += 2;                                                                                   \
        if (executed == stretchEnd || pc >= Machine::memorySize - 1) {                             \
            goto leaveOrFault;                                                                     \
        }                                                                                          \
        ++executed;                                                                                \
        opcode = fetchOpcode(memory + pc);                                                         \
        goto* patternCode[static_cast<std::uint8_t>(decodeTable[opcode])];                         \
    } while (false)

    if (count == 0) {
        goto done;
    }
    // The batch's first instruction: pc is checked as after any other.
    if (pc < Machine::memorySize - 1) {
        ++executed;
        opcode = fetchOpcode(memory + pc);
        goto* patternCode[static_cast<std::uint8_t>(decodeTable[opcode])];
    }
leaveOrFault:
    if (executed == stretchEnd) {
        if (executed == tickAt) {
            tick(m, pc, opcode, lastOpcode, executed > 0);
            countedFrom = executed;
            tickAt = executed + instructionsUntilTick(m);
        }
        if (executed == count) {
            goto done;
        }
        stretchEnd = tickAt < count ? static_cast<std::uint32_t>(tickAt) : count;
        if (pc < Machine::memorySize - 1) {
            ++executed;
            opcode = fetchOpcode(memory + pc);
            goto* patternCode[static_cast<std::uint8_t>(decodeTable[opcode])];
        }
    }
    // pc is 32-bit and jumps can carry it past memory: an opcode whose second byte would lie
    // beyond 0xFFF halts the machine without anything being read or executed. The divider
    // still counts it.
    ++executed;
    runHandler(m, reportOutsideMemory, pc, opcode, lastOpcode, executed > 1, false, false);
    if (divider) {
        finishDivider(m, executed, tickAt, countedFrom);
    }
    return executed;

unknown:
    TAVIK_HAND_OVER([](Machine& machine) { machine.reportUnknownOpcode(); });
    goto stopAfter;
ignored:
    TAVIK_NEXT_INSTRUCTION();
i00CN:
    TAVIK_HAND_OVER(op00CN);
    TAVIK_NEXT_INSTRUCTION();
i00E0:
    TAVIK_HAND_OVER(op00E0);
    TAVIK_NEXT_INSTRUCTION();
i00EE:
    if (m.sp == 0) {
        // No entry to take: pc and sp stay as they were, and the machine is halted.
        TAVIK_HAND_OVER([](Machine& machine) { checkReturnStack(machine); });
        goto stopAfter;
    }
    --m.sp;
    pc = m.stack[m.sp];
    TAVIK_NEXT_INSTRUCTION();
i00FB:
    TAVIK_HAND_OVER(op00FB);
    TAVIK_NEXT_INSTRUCTION();
i00FC:
    TAVIK_HAND_OVER(op00FC);
    TAVIK_NEXT_INSTRUCTION();
i00FD:
    TAVIK_HAND_OVER(op00FD);
    TAVIK_NEXT_INSTRUCTION();
i00FE:
    TAVIK_HAND_OVER(op00FE);
    TAVIK_NEXT_INSTRUCTION();
i00FF:
    TAVIK_HAND_OVER(op00FF);
    TAVIK_NEXT_INSTRUCTION();
i1NNN:
    pc = (opcode & 0xFFF) - 2;
    TAVIK_NEXT_INSTRUCTION();
i2NNN:
    if (m.sp >= static_cast<std::int32_t>(Machine::stackDepth) ||
        (callGuard && ((opcode & 0xFFF) < Machine::romStart || (opcode & 0xFFF) > m.romEnd))) {
        TAVIK_HAND_OVER(op2NNN);
        TAVIK_NEXT_INSTRUCTION();
    }
    m.stack[m.sp] = pc;
    ++m.sp;
    pc = (opcode & 0xFFF) - 2;
    TAVIK_NEXT_INSTRUCTION();
i3XNN:
    pc += V[xOf(opcode)] == static_cast<std::uint8_t>(opcode) ? 2 : 0;
    TAVIK_NEXT_INSTRUCTION();
i4XNN:
    pc += V[xOf(opcode)] != static_cast<std::uint8_t>(opcode) ? 2 : 0;
    TAVIK_NEXT_INSTRUCTION();
i5XY0:
    pc += V[xOf(opcode)] == V[yOf(opcode)] ? 2 : 0;
    TAVIK_NEXT_INSTRUCTION();
i6XNN:
    V[xOf(opcode)] = static_cast<std::uint8_t>(opcode);
    TAVIK_NEXT_INSTRUCTION();
i7XNN:
    V[xOf(opcode)] = static_cast<std::uint8_t>(V[xOf(opcode)] + static_cast<std::uint8_t>(opcode));
    TAVIK_NEXT_INSTRUCTION();
i8XY0:
    V[xOf(opcode)] = V[yOf(opcode)];
    TAVIK_NEXT_INSTRUCTION();
    // The logic quirk: the VIP's interpreter left vF at 0 after OR, AND and XOR.
i8XY1:
    V[xOf(opcode)] |= V[yOf(opcode)];
    if (q.logic) {
        V[0xF] = 0;
    }
    TAVIK_NEXT_INSTRUCTION();
i8XY2:
    V[xOf(opcode)] &= V[yOf(opcode)];
    if (q.logic) {
        V[0xF] = 0;
    }
    TAVIK_NEXT_INSTRUCTION();
i8XY3:
    V[xOf(opcode)] ^= V[yOf(opcode)];
    if (q.logic) {
        V[0xF] = 0;
    }
    TAVIK_NEXT_INSTRUCTION();
    // Tavik's flag instructions store vF first and then compute the result from the
    // registers as they stand: with X = F the result replaces the flag, with Y = F the
    // operand is the new flag. With resultBeforeFlag both come from the operands as they
    // were and vX is stored first, so with X = F the flag wins.
i8XY4:
    if (q.resultBeforeFlag) {
        const unsigned sum = V[xOf(opcode)] + V[yOf(opcode)];
        V[xOf(opcode)] = static_cast<std::uint8_t>(sum);
        V[0xF] = static_cast<std::uint8_t>(sum >> 8);
        TAVIK_NEXT_INSTRUCTION();
    }
    V[0xF] = V[xOf(opcode)] + V[yOf(opcode)] > 0xFF ? 1 : 0;
    V[xOf(opcode)] = static_cast<std::uint8_t>(V[xOf(opcode)] + V[yOf(opcode)]);
    TAVIK_NEXT_INSTRUCTION();
i8XY5:
    if (q.resultBeforeFlag) {
        const std::uint8_t flag = V[xOf(opcode)] >= V[yOf(opcode)] ? 1 : 0;
        V[xOf(opcode)] = static_cast<std::uint8_t>(V[xOf(opcode)] - V[yOf(opcode)]);
        V[0xF] = flag;
        TAVIK_NEXT_INSTRUCTION();
    }
    V[0xF] = V[xOf(opcode)] >= V[yOf(opcode)] ? 1 : 0;
    V[xOf(opcode)] = static_cast<std::uint8_t>(V[xOf(opcode)] - V[yOf(opcode)]);
    TAVIK_NEXT_INSTRUCTION();
    // The shifts take vX itself with the shift quirk, vY otherwise.
i8XY6:
    if (q.resultBeforeFlag) {
        const std::uint8_t source = q.shift ? V[xOf(opcode)] : V[yOf(opcode)];
        V[xOf(opcode)] = source >> 1;
        V[0xF] = source & 1;
        TAVIK_NEXT_INSTRUCTION();
    }
    V[0xF] = (q.shift ? V[xOf(opcode)] : V[yOf(opcode)]) & 1;
    V[xOf(opcode)] = (q.shift ? V[xOf(opcode)] : V[yOf(opcode)]) >> 1;
    TAVIK_NEXT_INSTRUCTION();
i8XY7:
    if (q.resultBeforeFlag) {
        const std::uint8_t flag = V[yOf(opcode)] >= V[xOf(opcode)] ? 1 : 0;
        V[xOf(opcode)] = static_cast<std::uint8_t>(V[yOf(opcode)] - V[xOf(opcode)]);
        V[0xF] = flag;
        TAVIK_NEXT_INSTRUCTION();
    }
    V[0xF] = V[yOf(opcode)] >= V[xOf(opcode)] ? 1 : 0;
    V[xOf(opcode)] = static_cast<std::uint8_t>(V[yOf(opcode)] - V[xOf(opcode)]);
    TAVIK_NEXT_INSTRUCTION();
i8XYE:
    if (q.resultBeforeFlag) {
        const std::uint8_t source = q.shift ? V[xOf(opcode)] : V[yOf(opcode)];
        V[xOf(opcode)] = static_cast<std::uint8_t>(source << 1);
        V[0xF] = source >> 7;
        TAVIK_NEXT_INSTRUCTION();
    }
    V[0xF] = (q.shift ? V[xOf(opcode)] : V[yOf(opcode)]) >> 7;
    V[xOf(opcode)] = static_cast<std::uint8_t>((q.shift ? V[xOf(opcode)] : V[yOf(opcode)]) << 1);
    TAVIK_NEXT_INSTRUCTION();
i9XY0:
    pc += V[xOf(opcode)] != V[yOf(opcode)] ? 2 : 0;
    TAVIK_NEXT_INSTRUCTION();
iANNN:
    m.I = (opcode & 0xFFF);
    TAVIK_NEXT_INSTRUCTION();
    // With the jump quirk (CHIP-48 and SUPER-CHIP) the instruction reads BXNN: XNN + vX.
iBNNN:
    pc = (opcode & 0xFFF) + (q.jump ? V[xOf(opcode)] : V[0]) - 2;
    TAVIK_NEXT_INSTRUCTION();
iCXNN:
    V[xOf(opcode)] = static_cast<std::uint8_t>(m.nextRandom() & static_cast<std::uint8_t>(opcode));
    TAVIK_NEXT_INSTRUCTION();
iDXYN:
    TAVIK_HAND_OVER(opDXYN);
    TAVIK_NEXT_INSTRUCTION();
    // Only 16 keys exist: the low nibble of vX names the key.
iEX9E:
    pc += m.keys[V[xOf(opcode)] & 0xF] != 0 ? 2 : 0;
    TAVIK_NEXT_INSTRUCTION();
iEXA1:
    pc += m.keys[V[xOf(opcode)] & 0xF] == 0 ? 2 : 0;
    TAVIK_NEXT_INSTRUCTION();
iFX07:
    V[xOf(opcode)] = static_cast<std::uint8_t>(m.delayTimer);
    TAVIK_NEXT_INSTRUCTION();
iFX0A:
    TAVIK_HAND_OVER(opFX0A);
    TAVIK_NEXT_INSTRUCTION();
iFX15:
    m.delayTimer = V[xOf(opcode)];
    TAVIK_NEXT_INSTRUCTION();
iFX18:
    m.soundTimer = V[xOf(opcode)];
    TAVIK_NEXT_INSTRUCTION();
iFX1E:
    m.I += V[xOf(opcode)];
    TAVIK_NEXT_INSTRUCTION();
iFX29:
    m.I = V[xOf(opcode)] * 5u;
    TAVIK_NEXT_INSTRUCTION();
iFX30:
    m.I = V[xOf(opcode)] * 10u + Machine::largeFontAddress;
    TAVIK_NEXT_INSTRUCTION();
    // Accesses through I wrap each address to 12 bits, so that an I raised past 0xFFF by
    // FX1E never reaches outside memory.
iFX33 : {
    const std::uint8_t value = V[xOf(opcode)];
    memory[m.I & addressMask] = value / 100;
    memory[(m.I + 1) & addressMask] = value / 10 % 10;
    memory[(m.I + 2) & addressMask] = value % 10;
    TAVIK_NEXT_INSTRUCTION();
}
iFX55:
    TAVIK_HAND_OVER(opFX55);
    TAVIK_NEXT_INSTRUCTION();
iFX65:
    TAVIK_HAND_OVER(opFX65);
    TAVIK_NEXT_INSTRUCTION();
iFX75:
    TAVIK_HAND_OVER(opFX75);
    TAVIK_NEXT_INSTRUCTION();
iFX85:
    TAVIK_HAND_OVER(opFX85);
    TAVIK_NEXT_INSTRUCTION();

stopAfter:
    lastOpcode = static_cast<std::uint16_t>(opcode);
    pc += 2;
done:
    storeState(m, pc, opcode, lastOpcode, executed > 0);
    if (divider) {
        finishDivider(m, executed, tickAt, countedFrom);
    }
    return executed;
#undef TAVIK_HAND_OVER
#undef TAVIK_NEXT_INSTRUCTION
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

namespace {

// A halted machine runs one instruction at most.
std::uint32_t runMachine(Machine& m, std::uint32_t count, bool stopAtDisplayWait, bool divider) {
    if (m.halted && count > 1) {
        count = 1;
    }
    // Compared as bytes: the quirks are nine one-byte fields, so this is two compares.
    static_assert(sizeof(Quirks) == 9 && std::has_unique_object_representations_v<Quirks>);
    constexpr Quirks tavikQuirks = quirksOf(Profile::tavik);
    if (m.profile == Profile::tavik && std::memcmp(&m.quirks, &tavikQuirks, sizeof m.quirks) == 0) {
        return runBatch<true>(m, count, stopAtDisplayWait, divider);
    }
    return runBatch<false>(m, count, stopAtDisplayWait, divider);
}

} // namespace

std::uint32_t Machine::runInstructions(std::uint32_t count, bool stopAtDisplayWait) {
    return runMachine(*this, count, stopAtDisplayWait, false);
}

std::uint32_t Machine::runPasses(std::uint32_t count) {
    return runMachine(*this, count, false, true);
}

void Machine::stepInstruction() {
    runInstructions(1);
}
