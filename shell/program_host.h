#pragma once

#include "core/host.h"

// The host of the program's own machine (`machine` of core/program.h): messages go to the text
// overlay, the display to the renderer, the beep and the tone to the sound layer and the keypad
// comes from
// the input library. The presentation draws the program's machine, so this host serves no other.
class ProgramHost final : public Host {
  public:
    void showMessage(const char* text, MessageKind kind) override;
    void renderFrame(const Machine& machine) override;
    void updateDisplayGeometry(const Machine& machine) override;
    void showErrorBox(const char* text) override;
    void beep() override;
    void setTone(bool on) override;
    void refreshKeys(Machine& machine) override;
};

extern ProgramHost programHost;
