#pragma once

#include "core/machine.h"
#include "play/embedded_host.h"
#include "web/frame_audio.h"

#include <cstdint>

// The page's host: it keeps what the machine asks for until the page reads it after the frame,
// the halting text as every embedded host keeps it (the page's fault box offers a restart).
// The keypad comes from the page as a mask of 16 bits, key k in bit k.
class WebHost : public EmbeddedHost {
  public:
    void renderFrame(const Machine&) override { ++framesRendered; }
    void beep() override { ++beeps; }
    void setTone(bool on) override { toneOn = on; }
    void refreshKeys(Machine& machine) override;
    // XO-CHIP's pattern, rendered where the frame hands its sound over, before the timers tick.
    void frameSound(Machine& machine, bool sounding) override;

    std::uint16_t keypad = 0;
    std::uint32_t framesRendered = 0;
    std::uint32_t beeps = 0; // classic timing's end-of-sound beeps not yet sounded
    bool toneOn = false;
    // The page's sound: its sample rate, set before each frame, and the frame's samples; -1
    // while no XO-CHIP frame wrote them.
    FrameAudio audio;
    int sampleRate = 48000;
    int patternSamples = -1;
};
