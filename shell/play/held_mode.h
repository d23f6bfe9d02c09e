#pragma once

#include "core/machine.h"
#include "shell/app/frame_pacer.h"

#include <cstdint>

// A mode that lasts while its key is held (rewind, fast forward), silent all along. As it
// starts the host's tone stops while the machine's toneOn stays as it was, so the frames run
// meanwhile leave the tone alone; as it ends toneOn is cleared, and the next frame switches the
// tone on again while the sound timer runs. The frames are paced afresh at either edge.
class HeldMode {
  public:
    enum class Change : std::uint8_t { none, started, ended };

    // Once a pass, with whether the mode's key is held now: what changed.
    Change follow(bool held, Machine& machine, FramePacer& pacer);

    bool on() const { return on_; }

  private:
    bool on_ = false;
};
