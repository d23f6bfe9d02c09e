#pragma once

#include "shell/app/frame_pacer.h"
#include "shell/play/held_mode.h"

// Fast forward, while its key is held: the frames of real time run back to back instead of 60
// a second, classic timing runs on without waiting for the screen, the display is presented
// at most 60 times a second of the frame clock, and nothing sounds. On release the frames are
// paced from there and the tone follows the sound timer again.

struct Program;

// The fast-forward key's mode, with the presents it let through. The program keeps one.
class FastForward {
  public:
    // The frame clock that limits the presents; the main loop's own.
    explicit FastForward(FrameClock& clock) : clock_(&clock) {}
    void setClock(FrameClock& clock) { clock_ = &clock; }

    // Once a pass of a running rom, before its frame or batch: whether fast forward is on. True
    // means no wait for the frame. Starting it silences the tone; ending it restarts `pacer`.
    bool pass(Program& program, FramePacer& pacer);

    // Whether a present asked for now is to be left out (fast forward, and the last one less
    // than 1/60 s ago); false when it goes ahead, which it counts.
    bool skipPresent();

    // Whether fast forward is on: the beep and the tone keep quiet.
    bool on() const { return mode_.on(); }

  private:
    FrameClock* clock_;
    HeldMode mode_;
    bool presented_ = false;
    FrameClock::TimePoint lastPresent_{};
};
