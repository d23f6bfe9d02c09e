#pragma once

#include "core/debugger.h"
#include "core/host.h"
#include "core/machine.h"
#include "play/kept_flags.h"
#include "play/play_choices.h"
#include "play/rewind_ring.h"
#include "play/rom_database.h"
#include "play/rom_play.h"
#include "play/sha1.h"
#include "play/state_file.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One rom being played, the same on every front end: it is opened from its bytes and name, looked
// up in the rom database and played as the user's choices and the database resolve
// (play/rom_play.h); it runs a frame in real time or a batch of passes in classic timing, takes
// the keypad, saves and restores states as bytes (play/state_file.h), keeps the states to rewind
// to and the debugger's, and hands out and takes the flag registers kept between runs.
//
// It does no I/O of its own: the front end reads the rom and the state files, stores what it is
// handed, and shows and sounds what the machine's host is told. The machine lives on the heap
// (XO-CHIP's is 64 KiB and more), so a session is cheap to hold anywhere.
class PlaySession {
  public:
    // Roms are looked up in the bundled database, unless a test gives its own lookup.
    explicit PlaySession(Host& host, RomLookup lookup = lookupRom);

    // Opens the `size` bytes of a rom named `name` (a file name; a path's last part is taken) as
    // `settings` resolve it, the random generator seeded with `seed`. An empty string when it
    // runs; otherwise the refusal's text, the one every front end shows, with the rom played
    // before (if any) left as it was.
    std::string open(const std::uint8_t* bytes, std::size_t size, std::string_view name,
                     const PlaySettings& settings, std::uint32_t seed);

    // The settings changed: the rom plays on with them as it was looked up. True when that
    // changed how it runs (the states kept to rewind to are then forgotten). Settings equal to
    // the last ones change nothing, so a restored state plays on as it was saved.
    bool applySettings(const PlaySettings& settings);

    // Starts the rom again from its bytes, as it plays now.
    void restart(std::uint32_t seed);

    // No rom is played any more; the machine is back at its start, nothing loaded.
    void close();

    bool romOpen() const { return romOpen_; }

    // One frame: in real time the instructions per frame with one timer tick; in classic timing
    // as many emulation passes, the timers ticking by the register delay. Returns the
    // instructions run; nothing runs while no rom is open or the machine is halted.
    int runFrame();

    // Up to `count` emulation passes of classic timing, as the desktop's loop runs a batch
    // between two looks at the window. Returns the passes run.
    std::uint32_t runPasses(std::uint32_t count);

    // The keypad from now on: key k held when bit k is set. Written into the machine at once;
    // a host that reads its own keypad may refresh them again.
    void setKeypad(std::uint16_t keys);

    // The machine, to draw its display, sound its timers and serve the debugger.
    Machine& machine() { return *machine_; }
    const Machine& machine() const { return *machine_; }

    // How the rom plays now; the database's record of it; its SHA-1; the window's title.
    const RomPlay& play() const { return play_; }
    const std::optional<RomInfo>& romInfo() const { return known_; }
    const Sha1Digest& romSha1() const { return sha1_; }
    std::string title() const;
    // The colours to draw the display in, from the user's (see shownCellColors).
    CellColors cellColors(const CellColors& user, bool useRomColors) const {
        return shownCellColors(user, useRomColors, play_);
    }

    // The state of the machine, with how it is played, in the one file form.
    std::vector<std::uint8_t> saveState() const;

    // Restores a state of this rom: an empty string when it runs from it, the machine and how it
    // plays (profile, quirks, fonts, start address, timing, instructions per frame, turn) all the
    // state's; otherwise the reason it was refused, with nothing changed. A state of a form that
    // kept no instructions per frame plays at what the settings resolve for its profile.
    std::string restoreState(const std::uint8_t* bytes, std::size_t size);

    // The states kept to rewind to, one a frame of play; the front end gives the times.
    RewindRing& rewind() { return rewind_; }

    // One instruction as play runs it: in classic timing one emulation pass; in real time one
    // instruction of the frame that it begins or ends when it is due. The debugger steps so.
    void stepInstruction();
    // Ends a real-time frame that stepping left part-way, so that play goes on at a frame's
    // start; nothing when none is.
    void endSteppedFrame();

    // The debugger over this machine, stepping by stepInstruction: its breakpoints, and the
    // step back through the instructions it ran. Its history is forgotten whenever the machine
    // is given another state (a rom opened, a state restored, settings that change the play).
    Debugger& debugger() { return *debugger_; }

    // The flag registers kept between runs of this rom (FX75 and FX85), while `keep` and the
    // profile has registers of its own.
    using FlagRegisters = KeptFlags::Registers;
    bool keepsFlagRegisters() const;
    // The rom's kept flags, read by the front end: the machine takes them.
    void takeUpFlagRegisters(const FlagRegisters& kept);
    // The flag registers when they changed since they were taken up or last handed out: the
    // front end stores them. Nothing otherwise.
    std::optional<FlagRegisters> changedFlagRegisters();

  private:
    void applyPlay(const RomPlay& play);
    void forgetPlayedStates();

    RomLookup lookup_;
    std::unique_ptr<Machine> machine_;
    bool romOpen_ = false;
    std::vector<std::uint8_t> rom_;
    std::string name_;
    Sha1Digest sha1_{};
    std::optional<RomInfo> known_;
    PlaySettings settings_;
    RomPlay play_;
    RewindRing rewind_;
    std::unique_ptr<Debugger> debugger_;
    KeptFlags keptFlags_;
    int frameInstructions_ = 0;
};
