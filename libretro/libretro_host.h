#pragma once

#include "core/machine.h"
#include "libretro/stereo_audio.h"
#include "play/embedded_host.h"

// The machine's host inside the core: the frame's sound goes into the audio the front end takes
// after it, and a halting message is kept for the core to tell. The keypad is set on the play
// session before each frame and the picture taken from the display after it.
class LibretroHost : public EmbeddedHost {
  public:
    explicit LibretroHost(StereoAudio& audio) : audio_(audio) {}

    void beep() override {}        // the core runs real-time frames only, whose tone is the sound
    void setTone(bool) override {} // frameSound renders each frame's sound whole
    void frameSound(Machine& machine, bool sounding) override;
    void refreshKeys(Machine&) override {} // the play session holds the keypad

    bool soundRendered = false; // frameSound ran since the core last cleared it

  private:
    StereoAudio& audio_;
};
