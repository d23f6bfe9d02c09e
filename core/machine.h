#pragma once

#include "core/host.h"
#include "core/machine_state.h"
#include "core/profile.h"

#include <cstdint>

struct RomImage;

// Why a rom was refused; `accepted` when it was not. The text is the one shown to the user.
struct RomVerdict {
    const char* refusal = nullptr;

    bool accepted() const { return refusal == nullptr; }
};

// The whole emulated CHIP-8 / SUPER-CHIP machine (its state, a value of its own) and what the
// running program keeps beside it: the host, and the flags of presenting and sounding. A plain
// copyable value: a copy is a snapshot that runs on by itself. The machine reaches the rest of
// the system only through its `host`, which a copy shares until it is given another.
struct Machine : MachineState {
    // A machine without a host must be given one before any operation runs.
    Machine() = default;
    explicit Machine(Host& host) : host(&host) {}

    // The state alone, for a snapshot or a save.
    MachineState& state() { return *this; }
    const MachineState& state() const { return *this; }

    // Set by every change of the display. In real time the frame presents the display once
    // when it finds the flag set and clears it; classic timing presents every change at once.
    bool displayChanged = false;
    // Classic timing presented the display during the instruction that runs: the present takes
    // the screen's time (it waits for the retrace), so a batch of passes ends after it and the
    // loop hears the window before the next one. Cleared after every instruction of a batch.
    bool presentedInBatch = false;
    // The tone that the host was last told to sound (real time only).
    bool toneOn = false;

    Host* host = nullptr;

    // Holds `newFonts` from now on: a font set other than the one in memory replaces it at once
    // (the font area cleared first, so nothing of the other stays behind).
    void useFonts(FontSet newFonts);

    // Runs the machine as `newProfile`: its quirks, its memory size and its fonts. The quirks
    // change only with the profile: each profile's instructions are compiled for its own quirk
    // set, and a machine given other quirks runs a slower cycle that reads them.
    void setProfile(Profile newProfile) { setProfile(newProfile, quirksOf(newProfile)); }

    // The same with quirks of the rom's own in place of the profile's (the rom database names
    // a few roms that ask for them). A picture of the 64 x 32 mode is carried over to the other
    // grid when the new quirks draw that mode on another.
    void setProfile(Profile newProfile, const Quirks& newQuirks);

    // Returns the machine to its start state: memory, display, registers, timers, stack and the
    // 64 x 32 mode, a wait of FX0A; seeds the random generator with `seed` (the program takes
    // the clock's, clockSeed()). Keys, the last-opcode records, the rom records, the halt, the
    // step counter, the profile, the quirks, the timing and the flag registers (which outlast a
    // run, as on the calculator) stay.
    void resetMachine(std::uint32_t seed);

    // Copies the rom's bytes into memory at romAddress and installs the fonts. One that begins with
    // "**" is refused after it was copied, and the verdict says why; the caller shows it. Rom
    // files are read by platform/rom_file.
    RomVerdict loadRom(const RomImage& image);

    // The rom's bytes fit between romAddress and the end of the profile's memory.
    bool fitsInMemory(const RomImage& image) const;

    // Checks the rom first; only an accepted rom resets the machine (seeding the generator with
    // `seed`) and is loaded into it. A refused one leaves the machine exactly as it was.
    RomVerdict replaceRom(const RomImage& image, std::uint32_t seed);

    // Executes one instruction: fetches the big-endian opcode at `pc`, runs its handler, records
    // it as the last opcode and advances `pc` by the instruction's length. A `pc` whose opcode
    // would lie past the end of memory halts the machine with a critical message instead, and
    // nothing is executed.
    void stepInstruction();

    // Runs up to `count` instructions as that many stepInstruction calls would, faster: it
    // stops early after an instruction that halted the machine and, with `stopAtDisplayWait`,
    // after a DXYN that set `displayWait`. A halted machine runs one instruction at most.
    // Returns the instructions run, the one that halted or waited included.
    std::uint32_t runInstructions(std::uint32_t count, bool stopAtDisplayWait = false);

    // Runs up to `count` instructions, each followed by the timer divider, as stepInstruction
    // and runTimerDivider in turn would, with the end-of-sound beep through the host after the
    // tick that takes the sound timer from 1 to 0; stops early after an instruction that
    // halted the machine or waits for the tick (which then falls right after it). Returns the
    // instructions run.
    std::uint32_t runPasses(std::uint32_t count);

    // Counts one executed instruction toward the next timer tick; call it after every
    // instruction. A tick falls once every `registerDelay` instructions (on every instruction
    // with a delay of 0) and counts both timers down toward 0. Returns true when the tick took
    // the sound timer from 1 to 0: the end-of-sound beep is then due.
    bool runTimerDivider() {
        if (instructionsUntilTick() == 1 || waitsForTick()) {
            return tickDivider();
        }
        ++stepCounter;
        return false;
    }

    // The instructions up to and including the one after which the divider ticks next: it
    // ticks after an instruction when the count it finds has reached the delay (at-or-above,
    // so that a delay lowered below the count ticks at once instead of waiting for the 32-bit
    // count to wrap around), then counts that instruction as the first of the next tick.
    std::uint64_t instructionsUntilTick() const {
        const std::uint64_t counted = stepCounter;
        const std::uint64_t delay = static_cast<std::uint32_t>(registerDelay);
        return counted >= delay ? 1 : delay - counted + 1;
    }

    // In classic timing a DXYN that waits for the display waits for the next tick: the divider
    // ticks right after it.
    bool waitsForTick() const { return displayWait && timing == Timing::classic; }

    // The divider's tick: both timers count down, the instruction that ticked is the first of
    // the next tick, a display wait is over. True when it took the sound timer from 1 to 0.
    bool tickDivider() {
        const bool soundEnds = soundTimer == 1;
        tickTimers();
        stepCounter = 1;
        displayWait = false;
        return soundEnds;
    }

    // One tick of both timers: each counts down toward 0.
    void tickTimers() {
        if (delayTimer != 0) {
            --delayTimer;
        }
        if (soundTimer != 0) {
            --soundTimer;
        }
        if (soundTimer == 0) {
            patternPosition = 0;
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

    // The state was given back as a whole (taken back from a history, loaded from a save): its
    // display may be of the other mode, which the host fits the picture to, and it is to be shown.
    void stateRestored() {
        displayChanged = true;
        host->updateDisplayGeometry(*this);
    }

    // Switches off the tone the host sounds (the menu, the debugger, a halt, rewind and fast
    // forward are silent); the next frame switches it on again while the sound timer runs.
    void silenceTone() {
        if (toneOn) {
            toneOn = false;
            host->setTone(false);
        }
    }

    void seedRandom(std::uint32_t seed) { randomState = seed; }
    // The seed that the program takes from the clock: the current second.
    static std::uint32_t clockSeed();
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
