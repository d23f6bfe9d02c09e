#pragma once

#include "core/machine.h"
#include "play/rewind_ring.h"
#include "shell/app/frame_pacer.h"
#include "shell/play/held_mode.h"

#include <cstdint>

// Rewind, while its key is held: the last minute of play runs backwards, frame by frame at the
// speed it was played, silent, each state's display shown in the current colours. On release
// play goes on from the state reached, and what followed it is forgotten. Play keeps a state a
// frame in real time and one every 1000 instructions in classic timing (at most one a frame's
// time there), the last 60 seconds of them in at most 64 MB (the oldest go first when the bytes run
// out sooner). A paused rom is stepped back by the debugger instead; a halted one stays with its
// message.

struct Program;

// The rewind key's mode and the states of play it goes back through. The program keeps one.
class Rewind {
  public:
    // The clock that play and rewind are timed by; the main loop's own.
    explicit Rewind(FrameClock& clock) : clock_(&clock) {}
    void setClock(FrameClock& clock) { clock_ = &clock; }

    // Once a pass of a running rom, before its frame or batch: whether rewind is on. True means
    // the pass is a step instead of a frame or batch, paced as a frame. Starting it silences
    // the tone; starting and ending it restart `pacer`.
    bool pass(Program& program, FramePacer& pacer);

    // A pass while rewind is on: takes `machine` back to the state it was in as long ago in
    // play as rewind has been held, shows its display, and reads the keys (the keypad as it is
    // held now).
    void step(Machine& machine);

    // After a frame or a batch of `executed` instructions of play: keeps the machine's state
    // when one is due. Nothing while rewinding or halted.
    void keep(const Machine& machine, std::uint32_t executed);

    // The machine was given a rom or settings it did not play with so far: no state before it
    // is kept.
    void forget() { played_.clear(); }

  private:
    // The play clock's time in microseconds, as the ring counts it.
    std::int64_t now() const;

    RewindRing played_;
    FrameClock* clock_;
    HeldMode mode_;
};
