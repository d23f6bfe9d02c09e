#pragma once

#include "core/host.h"
#include "shell/app/program.h"

// The host of the program's own machine (`Program::machine`): messages go to the text overlay,
// the display to the renderer in the colours shown, the beep, the tone and XO-CHIP's pattern to
// the sound layer, and the keypad comes from the input library. A halting message and the escape
// action set the program's flags, so this host serves no other machine.
class ProgramHost final : public Host {
  public:
    explicit ProgramHost(Program& program) : program(program) {}

    void showMessage(const char* text, MessageKind kind) override;
    void renderFrame(const Machine& machine) override;
    void updateDisplayGeometry(const Machine& machine) override;
    void showErrorBox(const char* text) override;
    void beep() override;
    void setTone(bool on) override;
    void frameSound(Machine& machine, bool sounding) override;
    void refreshKeys(Machine& machine) override;

    // Under Reduce flicker a running rom's real-time frame is presented at its end, blended
    // with the frame before (SteadyFrames::present): renderFrame then only notes that the display
    // changed, and takeDisplayChange tells it once, to the frame's end.
    bool presentsAtFrameEnd() const;
    bool takeDisplayChange();

  private:
    Program& program;
    bool displayChangedInFrame = false;
};

extern ProgramHost programHost;
