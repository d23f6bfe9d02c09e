#include "core/decoder.h"
#include "core/faults.h"
#include "core/instructions.h"
#include "core/machine.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

// The pattern of every opcode as XO-CHIP decodes it, so that an instruction is dispatched by one
// lookup and one jump. Each pattern fills the opcodes it matches, the list's last line first, so
// that an opcode ends with the first line it matches, as decode() finds it. The other machines
// share the table: only the opcodes of XO-CHIP's own lines decode differently there, and those
// are decoded again (patternOf), which keeps one 64 KiB table rather than one per machine.
using DecodeTable = std::array<Pattern, 0x10000>;

constexpr DecodeTable makeDecodeTable() {
    DecodeTable table{};
    for (std::size_t index = patternCount - 1; index > 0; --index) {
        const PatternInfo& info = patternInfos[index];
        const std::uint32_t free = ~info.mask & 0xFFFFu;
        // Every combination of the bits outside the mask, from all of them down to none.
        for (std::uint32_t bits = free;; bits = (bits - 1) & free) {
            table[info.match | bits] = static_cast<Pattern>(index);
            if (bits == 0) {
                break;
            }
        }
    }
    return table;
}

constexpr DecodeTable decodeTable = makeDecodeTable();

// The pattern of `opcode` on a machine with XO-CHIP's instructions or without them. An opcode
// that the table gives to a line of every machine decodes the same without XO-CHIP's lines: that
// line is the first it matches either way.
constexpr Pattern patternOf(std::uint32_t opcode, bool xoChip) {
    const Pattern pattern = decodeTable[opcode];
    return xoChip || !patternInfo(pattern).xoChipOnly
               ? pattern
               : decode(static_cast<std::uint16_t>(opcode), false);
}
static_assert(patternOf(0x01E0, false) == decode(0x01E0) &&
              patternOf(0xE19F, false) == decode(0xE19F));
static_assert(patternOf(0x5012, false) == decode(0x5012) &&
              patternOf(0x5012, true) == decode(0x5012, true) &&
              patternOf(0xF000, false) == decode(0xF000) &&
              patternOf(0xF000, true) == decode(0xF000, true));

// What the instruction cycle of a profile compiles in: the quirks it runs itself, the call
// guard and the size of memory. Profiles that agree on all of them share one cycle. With
// `quirksAtRunTime` the cycle reads the quirks it runs itself from the machine instead: it runs
// a machine whose quirks are not its profile's (a rom that asks for quirks of its own).
struct BatchQuirks {
    bool shift;
    bool jump;
    bool logic;
    bool resultBeforeFlag;
    bool guardCallTargets;
    std::uint32_t memoryLimit;
    std::uint32_t largeFontAddress;
    bool xoChip;
    bool quirksAtRunTime = false;
};

constexpr BatchQuirks batchQuirksOf(Profile profile) {
    const Quirks& q = quirksOf(profile);
    return {q.shift,
            q.jump,
            q.logic,
            q.resultBeforeFlag,
            guardsCallTargets(profile),
            profileInfo(profile).memorySize,
            largeFontAddressOf(profileInfo(profile).fonts),
            profileInfo(profile).xoChip};
}

// The same cycle reading its quirks from the machine; the compiled quirks are left at false so
// that profiles that differ in nothing else share it.
constexpr BatchQuirks runTimeBatchQuirksOf(Profile profile) {
    BatchQuirks q = batchQuirksOf(profile);
    q.shift = q.jump = q.logic = q.resultBeforeFlag = false;
    q.quirksAtRunTime = true;
    return q;
}

// The machine runs the quirks that its profile's cycle compiles in.
bool runsCompiledQuirks(const Machine& m) {
    const Quirks& own = quirksOf(m.profile);
    return m.quirks.shift == own.shift && m.quirks.jump == own.jump &&
           m.quirks.logic == own.logic && m.quirks.resultBeforeFlag == own.resultBeforeFlag;
}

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
// completed, the last opcode's address is pc less that instruction's length.
void storeState(Machine& m, std::uint32_t pc, std::uint32_t opcode, std::uint16_t lastOpcode,
                bool anyCompleted) {
    m.pc = pc;
    m.opcode = static_cast<std::uint16_t>(opcode);
    m.lastOpcode = lastOpcode;
    if (anyCompleted) {
        m.lastOpcodeAddress =
            pc - patternInfo(patternOf(lastOpcode, profileInfo(m.profile).xoChip)).length;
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

// The end-of-sound beep, on the machine brought up to date.
[[gnu::noinline]] void beep(Machine& m, std::uint32_t pc, std::uint32_t opcode,
                            std::uint16_t lastOpcode, bool anyCompleted) {
    storeState(m, pc, opcode, lastOpcode, anyCompleted);
    m.host->beep();
}

// The divider's tick, with the end-of-sound beep when it takes the sound timer from 1 to 0.
void tick(Machine& m, std::uint32_t pc, std::uint32_t opcode, std::uint16_t lastOpcode,
          bool anyCompleted) {
    if (m.tickDivider()) {
        beep(m, pc, opcode, lastOpcode, anyCompleted);
    }
}

// The divider's count at the end of a batch of `executed` instructions, the tick where it falls
// or where the last instruction waits for it.
void finishDivider(Machine& m, std::uint32_t executed, std::uint64_t tickAt,
                   std::uint32_t countedFrom) {
    if (executed == tickAt || m.waitsForTick()) {
        tick(m, m.pc, m.opcode, m.lastOpcode, false);
    } else {
        m.stepCounter += executed - countedFrom;
    }
}

// The bytes that a skip passes over: the instruction at `next`. Only XO-CHIP has an instruction
// longer than one word; a skip at the end of memory passes over one word.
template <BatchQuirks Q>
std::uint32_t skippedLength(const std::uint8_t* memory, std::uint32_t next) {
    if constexpr (!Q.xoChip) {
        return 2;
    } else {
        return next + 1 < Q.memoryLimit
                   ? patternInfo(decodeTable[fetchOpcode(memory + next)]).length
                   : 2;
    }
}

constexpr std::uint32_t lengthOf(Pattern pattern) {
    return patternInfo(pattern).length;
}

// Runs up to `count` instructions with pc, the opcode and the last opcode in locals. The simple
// instructions (HOT in core/opcodes.h) run here on the decoded fields; the rare ones and every
// fault run in their handlers (core/instructions.h, core/faults.h) on a machine brought up to
// date first. Only those can halt the machine or end a frame, so only they are followed by a
// check. `Q` compiles the quirks of the profile in: the cycle tests none of them.
//
// While an instruction runs, pc holds its address; instructions that move pc set it short of
// where execution continues by their own length. Afterwards the instruction becomes the last
// opcode, recorded at pc as the instruction left it, and pc advances by its length: so once an
// instruction of the batch has completed, the last opcode's address is pc less its length and
// needs no record of its own.
template <BatchQuirks Q>
std::uint32_t runBatch(Machine& m, std::uint32_t count, bool stopAtDisplayWait, bool divider) {
    std::uint8_t* const memory = m.memory;
    std::uint8_t* const V = m.V;
    std::uint32_t pc = m.pc;
    std::uint32_t opcode = m.opcode;
    std::uint16_t lastOpcode = m.lastOpcode;
    std::uint32_t executed = 0;
    // With the divider, the batch runs in stretches up to the next tick, which falls after
    // instruction `tickAt` of the batch; `countedFrom` instructions were counted before it.
    std::uint64_t tickAt = divider ? m.instructionsUntilTick() : std::uint64_t{count} + 1;
    std::uint32_t countedFrom = 0;
    std::uint32_t stretchEnd = tickAt < count ? static_cast<std::uint32_t>(tickAt) : count;
    // The quirks the cycle runs itself; constants but where it reads them from the machine.
    const bool shift = Q.quirksAtRunTime ? m.quirks.shift : Q.shift;
    const bool jump = Q.quirksAtRunTime ? m.quirks.jump : Q.jump;
    const bool logic = Q.quirksAtRunTime ? m.quirks.logic : Q.logic;
    const bool resultBeforeFlag =
        Q.quirksAtRunTime ? m.quirks.resultBeforeFlag : Q.resultBeforeFlag;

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

// Jumps to the code of the current opcode's pattern. Where the compiler has computed goto,
// through a table of the code's addresses in the order of `Pattern`, from the end of every
// pattern's code; otherwise through the one switch at `dispatch`.
#if TAVIK_COMPUTED_GOTO
#define TAVIK_PATTERN_LABEL(name, mask, match, length, kind, text) &&i##name,
    static const void* const patternCode[] = {&&unknown, TAVIK_OPCODES(TAVIK_PATTERN_LABEL)};
#undef TAVIK_PATTERN_LABEL
    static_assert(std::size(patternCode) == patternCount);
#define TAVIK_DISPATCH_TO(pattern) goto* patternCode[static_cast<std::uint8_t>(pattern)]
#define TAVIK_DISPATCH() TAVIK_DISPATCH_TO(decodeTable[opcode])
#else
#define TAVIK_PATTERN_CASE(name, mask, match, length, kind, text)                                  \
    case Pattern::p##name:                                                                         \
        goto i##name;
#define TAVIK_DISPATCH_TO(pattern)                                                                 \
    switch (pattern) {                                                                             \
    case Pattern::unknown:                                                                         \
        goto unknown;                                                                              \
        TAVIK_OPCODES(TAVIK_PATTERN_CASE)                                                          \
    }
#define TAVIK_DISPATCH() goto dispatch
#endif

// Ends an instruction of `length` bytes that completed: it becomes the last opcode and pc moves
// past it; then the next instruction is fetched and dispatched right here, so that the code of
// every pattern ends in an indirect jump of its own, which the processor predicts from that
// pattern.
#define TAVIK_NEXT_INSTRUCTION(length)                                                             \
    do {                                                                                           \
        lastOpcode = static_cast<std::uint16_t>(opcode);                                           \
        pc += (length);                                                                            \
        if (executed == stretchEnd || pc >= Q.memoryLimit - 1) {                                   \
            goto leaveOrFault;                                                                     \
        }                                                                                          \
        ++executed;                                                                                \
        opcode = fetchOpcode(memory + pc);                                                         \
        TAVIK_DISPATCH();                                                                          \
    } while (false)
#define TAVIK_NEXT(name) TAVIK_NEXT_INSTRUCTION(lengthOf(Pattern::p##name))

// The code of the patterns that the cycle does not run itself, generated from the list: a
// rare one is handed to its handler, an ignored one does nothing.
#define TAVIK_CODE_HOT(name, length)
#define TAVIK_CODE_RARE(name, length)                                                              \
    i##name : TAVIK_HAND_OVER(op##name);                                                           \
    TAVIK_NEXT_INSTRUCTION(length);
#define TAVIK_CODE_IGNORED(name, length) i##name : TAVIK_NEXT_INSTRUCTION(length);
// XO-CHIP's own line, reached on another machine, passes the opcode on to the lines below it.
#define TAVIK_CODE_XO(name, length)                                                                \
    i##name : if (!Q.xoChip) {                                                                     \
        goto withoutXoChip;                                                                        \
    }                                                                                              \
    TAVIK_HAND_OVER(op##name);                                                                     \
    TAVIK_NEXT_INSTRUCTION(length);
#define TAVIK_PATTERN_CODE(name, mask, match, length, kind, text) TAVIK_CODE_##kind(name, length)

    if (count == 0) {
        goto done;
    }
    // The batch's first instruction: pc is checked as after any other.
    if (pc < Q.memoryLimit - 1) {
        ++executed;
        opcode = fetchOpcode(memory + pc);
        TAVIK_DISPATCH();
    }
leaveOrFault:
    if (executed == stretchEnd) {
        if (executed == tickAt) {
            tick(m, pc, opcode, lastOpcode, executed > 0);
            countedFrom = executed;
            tickAt = executed + m.instructionsUntilTick();
        }
        if (executed == count) {
            goto done;
        }
        stretchEnd = tickAt < count ? static_cast<std::uint32_t>(tickAt) : count;
        if (pc < Q.memoryLimit - 1) {
            ++executed;
            opcode = fetchOpcode(memory + pc);
            TAVIK_DISPATCH();
        }
    }
    // pc is 32-bit and jumps can carry it past memory: an opcode whose second byte would lie
    // beyond the end of memory halts the machine without anything being read or executed. The
    // divider still counts it.
    ++executed;
    runHandler(m, reportOutsideMemory, pc, opcode, lastOpcode, executed > 1, false, false);
    if (divider) {
        finishDivider(m, executed, tickAt, countedFrom);
    }
    return executed;

#if !TAVIK_COMPUTED_GOTO
dispatch:
    TAVIK_DISPATCH_TO(decodeTable[opcode]);
#endif
withoutXoChip:
    TAVIK_DISPATCH_TO(decode(static_cast<std::uint16_t>(opcode), false));

    TAVIK_OPCODES(TAVIK_PATTERN_CODE)

unknown:
    TAVIK_HAND_OVER([](Machine& machine) { machine.reportUnknownOpcode(); });
    goto stopAfter;
i00EE:
    if (returnFaults(m)) {
        // No entry to take: pc and sp stay as they were, and the machine is halted.
        TAVIK_HAND_OVER(reportEmptyStack);
        goto stopAfter;
    }
    --m.sp;
    pc = m.stack[m.sp];
    TAVIK_NEXT(00EE);
i1NNN:
    pc = (opcode & 0xFFF) - lengthOf(Pattern::p1NNN);
    TAVIK_NEXT(1NNN);
i2NNN:
    if (callFault(m, opcode & 0xFFF, Q.guardCallTargets) != CallFault::none) {
        TAVIK_HAND_OVER(op2NNN);
        TAVIK_NEXT(2NNN);
    }
    m.stack[m.sp] = pc;
    ++m.sp;
    pc = (opcode & 0xFFF) - lengthOf(Pattern::p2NNN);
    TAVIK_NEXT(2NNN);
i3XNN:
    pc +=
        V[xOf(opcode)] == static_cast<std::uint8_t>(opcode) ? skippedLength<Q>(memory, pc + 2) : 0;
    TAVIK_NEXT(3XNN);
i4XNN:
    pc +=
        V[xOf(opcode)] != static_cast<std::uint8_t>(opcode) ? skippedLength<Q>(memory, pc + 2) : 0;
    TAVIK_NEXT(4XNN);
i5XY0:
    pc += V[xOf(opcode)] == V[yOf(opcode)] ? skippedLength<Q>(memory, pc + 2) : 0;
    TAVIK_NEXT(5XY0);
i6XNN:
    V[xOf(opcode)] = static_cast<std::uint8_t>(opcode);
    TAVIK_NEXT(6XNN);
i7XNN:
    V[xOf(opcode)] = static_cast<std::uint8_t>(V[xOf(opcode)] + static_cast<std::uint8_t>(opcode));
    TAVIK_NEXT(7XNN);
i8XY0:
    V[xOf(opcode)] = V[yOf(opcode)];
    TAVIK_NEXT(8XY0);
    // The logic quirk: the VIP's interpreter left vF at 0 after OR, AND and XOR.
i8XY1:
    V[xOf(opcode)] |= V[yOf(opcode)];
    if (logic) {
        V[0xF] = 0;
    }
    TAVIK_NEXT(8XY1);
i8XY2:
    V[xOf(opcode)] &= V[yOf(opcode)];
    if (logic) {
        V[0xF] = 0;
    }
    TAVIK_NEXT(8XY2);
i8XY3:
    V[xOf(opcode)] ^= V[yOf(opcode)];
    if (logic) {
        V[0xF] = 0;
    }
    TAVIK_NEXT(8XY3);
    // Tavik's flag instructions store vF first and then compute the result from the
    // registers as they stand: with X = F the result replaces the flag, with Y = F the
    // operand is the new flag. With resultBeforeFlag both come from the operands as they
    // were and vX is stored first, so with X = F the flag wins.
i8XY4:
    if (resultBeforeFlag) {
        const unsigned sum = V[xOf(opcode)] + V[yOf(opcode)];
        V[xOf(opcode)] = static_cast<std::uint8_t>(sum);
        V[0xF] = static_cast<std::uint8_t>(sum >> 8);
    } else {
        V[0xF] = V[xOf(opcode)] + V[yOf(opcode)] > 0xFF ? 1 : 0;
        V[xOf(opcode)] = static_cast<std::uint8_t>(V[xOf(opcode)] + V[yOf(opcode)]);
    }
    TAVIK_NEXT(8XY4);
i8XY5:
    if (resultBeforeFlag) {
        const std::uint8_t flag = V[xOf(opcode)] >= V[yOf(opcode)] ? 1 : 0;
        V[xOf(opcode)] = static_cast<std::uint8_t>(V[xOf(opcode)] - V[yOf(opcode)]);
        V[0xF] = flag;
    } else {
        V[0xF] = V[xOf(opcode)] >= V[yOf(opcode)] ? 1 : 0;
        V[xOf(opcode)] = static_cast<std::uint8_t>(V[xOf(opcode)] - V[yOf(opcode)]);
    }
    TAVIK_NEXT(8XY5);
    // The shifts take vX itself with the shift quirk, vY otherwise.
i8XY6:
    if (resultBeforeFlag) {
        const std::uint8_t source = shift ? V[xOf(opcode)] : V[yOf(opcode)];
        V[xOf(opcode)] = source >> 1;
        V[0xF] = source & 1;
    } else {
        V[0xF] = (shift ? V[xOf(opcode)] : V[yOf(opcode)]) & 1;
        V[xOf(opcode)] = (shift ? V[xOf(opcode)] : V[yOf(opcode)]) >> 1;
    }
    TAVIK_NEXT(8XY6);
i8XY7:
    if (resultBeforeFlag) {
        const std::uint8_t flag = V[yOf(opcode)] >= V[xOf(opcode)] ? 1 : 0;
        V[xOf(opcode)] = static_cast<std::uint8_t>(V[yOf(opcode)] - V[xOf(opcode)]);
        V[0xF] = flag;
    } else {
        V[0xF] = V[yOf(opcode)] >= V[xOf(opcode)] ? 1 : 0;
        V[xOf(opcode)] = static_cast<std::uint8_t>(V[yOf(opcode)] - V[xOf(opcode)]);
    }
    TAVIK_NEXT(8XY7);
i8XYE:
    if (resultBeforeFlag) {
        const std::uint8_t source = shift ? V[xOf(opcode)] : V[yOf(opcode)];
        V[xOf(opcode)] = static_cast<std::uint8_t>(source << 1);
        V[0xF] = source >> 7;
    } else {
        V[0xF] = (shift ? V[xOf(opcode)] : V[yOf(opcode)]) >> 7;
        V[xOf(opcode)] = static_cast<std::uint8_t>((shift ? V[xOf(opcode)] : V[yOf(opcode)]) << 1);
    }
    TAVIK_NEXT(8XYE);
i9XY0:
    pc += V[xOf(opcode)] != V[yOf(opcode)] ? skippedLength<Q>(memory, pc + 2) : 0;
    TAVIK_NEXT(9XY0);
iANNN:
    m.I = (opcode & 0xFFF);
    TAVIK_NEXT(ANNN);
    // With the jump quirk (CHIP-48 and SUPER-CHIP) the instruction reads BXNN: XNN + vX.
iBNNN:
    pc = (opcode & 0xFFF) + (jump ? V[xOf(opcode)] : V[0]) - lengthOf(Pattern::pBNNN);
    TAVIK_NEXT(BNNN);
iCXNN:
    V[xOf(opcode)] = static_cast<std::uint8_t>(m.nextRandom() & static_cast<std::uint8_t>(opcode));
    TAVIK_NEXT(CXNN);
    // Only 16 keys exist: the low nibble of vX names the key.
iEX9E:
    pc += m.keys[V[xOf(opcode)] & 0xF] != 0 ? skippedLength<Q>(memory, pc + 2) : 0;
    TAVIK_NEXT(EX9E);
iEXA1:
    pc += m.keys[V[xOf(opcode)] & 0xF] == 0 ? skippedLength<Q>(memory, pc + 2) : 0;
    TAVIK_NEXT(EXA1);
iFX07:
    V[xOf(opcode)] = static_cast<std::uint8_t>(m.delayTimer);
    TAVIK_NEXT(FX07);
iFX15:
    m.delayTimer = V[xOf(opcode)];
    TAVIK_NEXT(FX15);
iFX18:
    m.soundTimer = V[xOf(opcode)];
    // XO-CHIP's pattern starts over only when the sound is stopped, never by a new length.
    if constexpr (Q.xoChip) {
        if (m.soundTimer == 0) {
            m.patternPosition = 0;
        }
    }
    TAVIK_NEXT(FX18);
iFX1E:
    m.I += V[xOf(opcode)];
    // XO-CHIP's I is a 16-bit register, reaching all of its memory.
    if constexpr (Q.xoChip) {
        m.I &= 0xFFFF;
    }
    TAVIK_NEXT(FX1E);
iFX29:
    m.I = V[xOf(opcode)] * 5u;
    TAVIK_NEXT(FX29);
iFX30:
    m.I = V[xOf(opcode)] * 10u + Q.largeFontAddress;
    TAVIK_NEXT(FX30);
    // Accesses through I wrap each address to the profile's memory, so that an I raised past
    // its end by FX1E never reaches outside memory.
iFX33 : {
    constexpr std::uint32_t mask = Q.memoryLimit - 1;
    const std::uint8_t value = V[xOf(opcode)];
    memory[m.I & mask] = value / 100;
    memory[(m.I + 1) & mask] = value / 10 % 10;
    memory[(m.I + 2) & mask] = value % 10;
    TAVIK_NEXT(FX33);
}

stopAfter:
    lastOpcode = static_cast<std::uint16_t>(opcode);
    pc += patternInfo(patternOf(opcode, Q.xoChip)).length;
done:
    storeState(m, pc, opcode, lastOpcode, executed > 0);
    if (divider) {
        finishDivider(m, executed, tickAt, countedFrom);
    }
    return executed;
#undef TAVIK_HAND_OVER
#undef TAVIK_DISPATCH
#undef TAVIK_DISPATCH_TO
#ifdef TAVIK_PATTERN_CASE
#undef TAVIK_PATTERN_CASE
#endif
#undef TAVIK_NEXT_INSTRUCTION
#undef TAVIK_NEXT
#undef TAVIK_CODE_HOT
#undef TAVIK_CODE_RARE
#undef TAVIK_CODE_IGNORED
#undef TAVIK_CODE_XO
#undef TAVIK_PATTERN_CODE
}

using Batch = std::uint32_t (*)(Machine&, std::uint32_t, bool, bool);

// The cycle of each profile, in the order of `Profile`.
template <std::size_t... Index>
constexpr std::array<Batch, sizeof...(Index)> makeBatches(std::index_sequence<Index...>) {
    return {&runBatch<batchQuirksOf(static_cast<Profile>(Index))>...};
}
constexpr auto batches = makeBatches(std::make_index_sequence<std::size(profiles)>{});

template <std::size_t... Index>
constexpr std::array<Batch, sizeof...(Index)> makeRunTimeBatches(std::index_sequence<Index...>) {
    return {&runBatch<runTimeBatchQuirksOf(static_cast<Profile>(Index))>...};
}
constexpr auto runTimeBatches = makeRunTimeBatches(std::make_index_sequence<std::size(profiles)>{});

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
    const auto& cycles = runsCompiledQuirks(m) ? batches : runTimeBatches;
    return cycles[static_cast<std::size_t>(m.profile)](m, count, stopAtDisplayWait, divider);
}

} // namespace

std::uint32_t Machine::runInstructions(std::uint32_t count, bool stopAtDisplayWait) {
    return runMachine(*this, count, stopAtDisplayWait, false);
}

std::uint32_t Machine::runPasses(std::uint32_t count) {
    return runMachine(*this, count, timing == Timing::classic, true);
}

void Machine::stepInstruction() {
    runInstructions(1);
}
