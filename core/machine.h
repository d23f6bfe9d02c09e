#pragma once

#include "core/host.h"
#include "core/profile.h"

#include <cstdint>

struct RomImage;

// How the machine's time passes. Classic: the timers tick once every `registerDelay`
// instructions and every change of the display is presented at once. Real time: the frame
// function (core/frame.h) runs a number of instructions per frame, ticks the timers once and
// presents the display once at the frame's end if it changed.
enum class Timing : std::uint8_t { classic, realTime };

// The whole emulated CHIP-8 / SUPER-CHIP machine, the profile and timing it runs with and the
// register delay. A plain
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
    static constexpr std::int32_t defaultRegisterDelay = tavikRegisterDelay;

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

    // The variant the machine behaves as, and the quirks it runs with: those of `profile`
    // unless changed one by one. Tavik's own machine by default.
    Profile profile = defaultProfile;
    Quirks quirks = quirksOf(defaultProfile);
    Timing timing = Timing::classic;

    // Set by every change of the display. In real time the frame presents the display once
    // when it finds the flag set and clears it; classic timing presents every change at once.
    bool displayChanged = false;
    // A DXYN with the vblank quirk ran: in real time it ends the frame. Cleared by every frame.
    bool displayWait = false;
    // Classic timing presented the display during the instruction that runs: the present takes
    // the screen's time (it waits for the retrace), so a batch of passes ends after it and the
    // loop hears the window before the next one. Cleared after every instruction of a batch.
    bool presentedInBatch = false;
    // The tone that the host was last told to sound (real time only).
    bool toneOn = false;
    // FX0A with keyWaitsForRelease: the key seen held while waiting, until it is released;
    // -1 while none was seen.
    std::int8_t keyWaitHeld = -1;

    Host* host = nullptr;

    // Runs the machine as `newProfile` with the quirks of that profile.
    void setProfile(Profile newProfile) {
        profile = newProfile;
        quirks = quirksOf(newProfile);
    }

    // Returns the machine to its start state: memory, display, registers, timers, stack and the
    // 64 x 32 mode, a wait of FX0A; re-seeds the random generator from the clock. Keys, the
    // last-opcode records, the rom records, the halt, the step counter, the profile, the quirks
    // and the timing stay.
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

    // Runs up to `count` instructions as that many stepInstruction calls would, faster: it
    // stops early after an instruction that halted the machine and, with `stopAtDisplayWait`,
    // after a DXYN that set `displayWait`. A halted machine runs one instruction at most.
    // Returns the instructions run, the one that halted or waited included.
    std::uint32_t runInstructions(std::uint32_t count, bool stopAtDisplayWait = false);

    // Runs up to `count` instructions, each followed by the timer divider, as stepInstruction
    // and runTimerDivider in turn would, with the end-of-sound beep through the host after the
    // tick that takes the sound timer from 1 to 0; stops early after an instruction that
    // halted the machine. Returns the instructions run.
    std::uint32_t runPasses(std::uint32_t count);

    // Counts one executed instruction toward the next timer tick; call it after every
    // instruction. A tick falls once every `registerDelay` instructions (on every instruction
    // with a delay of 0) and counts both timers down toward 0. Returns true when the tick took
    // the sound timer from 1 to 0: the end-of-sound beep is then due.
    bool runTimerDivider();

    // One tick of both timers: each counts down toward 0.
    void tickTimers() {
        if (delayTimer != 0) {
            --delayTimer;
        }
        if (soundTimer != 0) {
            --soundTimer;
        }
    }

    // The display changed: classic timing presents it through the host at once; real time
    // leaves it to the end of the frame.
    void presentDisplay() {
        displayChanged = true;
        if (timing == Timing::classic) {
            host->renderFrame(*this);
            presentedInBatch = true;
        }
    }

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
