#pragma once

#include "core/host.h"

#include <cstdint>

struct RomImage;

// The whole emulated CHIP-8 / SUPER-CHIP machine and the register delay it runs with. A plain
// copyable value: a copy is a snapshot that runs on by itself. The machine reaches the rest of
// the system only through its `host`, which a copy shares until it is given another.
struct Machine {
    static constexpr std::uint32_t memorySize = 4096;
    static constexpr std::uint32_t romStart = 0x200;
    static constexpr std::uint32_t maxRomSize = memorySize - romStart;
    static constexpr std::uint32_t displayCells = 128 * 64;
    static constexpr std::uint32_t stackDepth = 16;
    static constexpr std::uint32_t flagSaveArea = 0x130;
    static constexpr std::uint32_t smallFontAddress = 0x000;
    static constexpr std::uint32_t largeFontAddress = 0x080;
    static constexpr std::int32_t defaultRegisterDelay = 20;

    // A machine without a host must be given one before any operation runs.
    Machine() = default;
    explicit Machine(Host& host) : host(&host) {}

    std::uint8_t memory[memorySize] = {};
    std::uint8_t V[16] = {};
    std::uint32_t I = 0;
    std::uint32_t pc = romStart;
    std::uint32_t stack[stackDepth] = {};
    std::int32_t sp = 0;
    std::int32_t delayTimer = 0;
    std::int32_t soundTimer = 0;
    std::uint8_t keys[16] = {};
    // display[y * W + x], W = 64 in the 64 x 32 mode and 128 in the 128 x 64 mode; 1 lit, 0 dark.
    std::uint8_t display[displayCells] = {};
    bool hiRes = false;
    std::uint16_t opcode = 0;
    std::uint16_t lastOpcode = 0;
    std::uint32_t lastOpcodeAddress = 0;
    std::uint32_t romEnd = 0;
    std::uint8_t romSignature[8] = {};

    // A halting message was raised. Never cleared, not even by a reset: while it is set no
    // emulation pass runs and DXYN draws nothing.
    bool halted = false;
    // Executed instructions per timer tick; 0 ticks on every instruction.
    std::int32_t registerDelay = defaultRegisterDelay;
    // Executed instructions since the last timer tick. Starts at 0 and is never reset, not by a
    // reset nor by a change of the register delay.
    std::uint32_t stepCounter = 0;
    // The generator that CXNN draws from.
    std::uint32_t randomState = 0;

    Host* host = nullptr;

    // Returns the machine to its start state: memory, display, registers, timers, stack and the
    // 64 x 32 mode; re-seeds the random generator from the clock. Keys, the last-opcode records,
    // the rom records, the halt and the step counter stay.
    void resetMachine();

    // Copies the rom's bytes into memory at 0x200 and installs the fonts; true when the rom was
    // accepted. One that begins with "**" is refused with an error box after it was copied.
    // Rom files are read by platform/rom_file.
    bool loadRom(const RomImage& image);

    // Checks the rom first; only an accepted rom resets the machine and is loaded into it. A
    // refused one leaves the machine exactly as it was.
    bool replaceRom(const RomImage& image);

    // Executes one instruction: fetches the big-endian opcode at `pc`, runs its handler, records
    // it as the last opcode and advances `pc` by 2. A `pc` whose opcode would lie past the end of
    // memory halts the machine with a critical message instead, and nothing is executed.
    void stepInstruction();

    // Counts one executed instruction toward the next timer tick; call it after every
    // instruction. A tick falls once every `registerDelay` instructions (on every instruction
    // with a delay of 0) and counts both timers down toward 0. Returns true when the tick took
    // the sound timer from 1 to 0: the end-of-sound beep is then due.
    bool runTimerDivider();

    void seedRandom(std::uint32_t seed) { randomState = seed; }
    // Advances the generator and yields its next 15-bit value.
    std::uint32_t nextRandom();

    // The lowest keypad key whose flag in `keys` is set, or -1 when none is held.
    int lowestHeldKey() const {
        for (int key = 0; key < 16; ++key) {
            if (keys[key] != 0) {
                return key;
            }
        }
        return -1;
    }

    // Shows `text` through the host; a halting kind halts the machine first.
    void raiseMessage(const char* text, MessageKind kind);

    // The critical message for an opcode that no instruction matches. The zero word is silently
    // accepted as an instruction that does nothing.
    void reportUnknownOpcode();
};
