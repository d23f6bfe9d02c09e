#pragma once

#include <atomic>
#include <cstdint>

// The whole emulated CHIP-8 / SUPER-CHIP machine. There is one instance for the run
// (`machine`); every part of the program reads and writes its fields directly.
struct Machine {
    static constexpr std::uint32_t memorySize = 4096;
    static constexpr std::uint32_t romStart = 0x200;
    static constexpr std::uint32_t maxRomSize = memorySize - romStart;
    static constexpr std::uint32_t displayCells = 128 * 64;
    static constexpr std::uint32_t stackDepth = 16;
    static constexpr std::uint32_t flagSaveArea = 0x130;
    static constexpr std::uint32_t smallFontAddress = 0x000;
    static constexpr std::uint32_t largeFontAddress = 0x080;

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

    // The lowest keypad key whose flag in `keys` is set, or -1 when none is held.
    int lowestHeldKey() const {
        for (int key = 0; key < 16; ++key) {
            if (keys[key] != 0) {
                return key;
            }
        }
        return -1;
    }
};

// Application-wide flags through which the core, the main loop, the menu, the renderer, the
// text overlay and the key input signal each other. The flags are atomic because the
// critical-message thread sets and reads them too.
struct AppState {
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> exitRequested{false};
    std::atomic<bool> haltedOnError{false};
    std::atomic<bool> romLoaded{false};
    std::int32_t menuSelection = 0;
};

extern Machine machine;
extern AppState appState;
