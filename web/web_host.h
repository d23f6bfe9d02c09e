#pragma once

#include "core/host.h"
#include "core/machine.h"
#include "web/frame_audio.h"

#include <cstdint>
#include <string>

// The page's host: it keeps what the machine asks for until the page reads it after the frame.
// The keypad comes from the page as a mask of 16 bits, key k in bit k.
class WebHost : public Host {
  public:
    void showMessage(const char* text, MessageKind kind) override;
    void renderFrame(const Machine&) override { ++framesRendered; }
    void updateDisplayGeometry(const Machine&) override {}
    void showErrorBox(const char* text) override { message = text; }
    void beep() override { ++beeps; }
    void setTone(bool on) override { toneOn = on; }
    void refreshKeys(Machine& machine) override;
    // XO-CHIP's pattern, rendered where the frame hands its sound over, before the timers tick.
    void frameSound(Machine& machine, bool sounding) override;

    std::uint16_t keypad = 0;
    // The last halting or error text, without the desktop's line about exiting.
    std::string message;
    std::uint32_t framesRendered = 0;
    std::uint32_t beeps = 0; // classic timing's end-of-sound beeps not yet sounded
    bool toneOn = false;
    // The page's sound: its sample rate, set before each frame, and the frame's samples; -1
    // while no XO-CHIP frame wrote them.
    FrameAudio audio;
    int sampleRate = 48000;
    int patternSamples = -1;
};
