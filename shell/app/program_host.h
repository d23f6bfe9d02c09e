#pragma once

#include "core/host.h"
#include "shell/app/program.h"

// The host of the program's own machine (`Program::machine`): messages go to the text overlay,
// the display to the renderer in the colours shown, the beep, the tone and XO-CHIP's pattern to
// the sound layer, and the keypad comes from the input library. A halting message and the escape
// action set the program's flags, so this host serves no other machine. Made beside the program
// by whoever runs it, it is the machine's host from its construction to its end.
class ProgramHost final : public Host {
  public:
    explicit ProgramHost(Program& program) : program(program) { program.machine.host = this; }
    ~ProgramHost();
    ProgramHost(const ProgramHost&) = delete;
    ProgramHost& operator=(const ProgramHost&) = delete;

    void showMessage(const char* text, MessageKind kind) override;
    void renderFrame(const Machine& machine) override;
    void updateDisplayGeometry(const Machine& machine) override;
    void showErrorBox(const char* text) override;
    void beep() override;
    void setTone(bool on) override;
    void frameSound(Machine& machine, bool sounding) override;
    void refreshKeys(Machine& machine) override;

  private:
    Program& program;
};

// Under Reduce flicker a running rom's real-time frame is presented at its end, blended with the
// frame before (SteadyFrames::present): the host's renderFrame then only notes that the display
// changed (`Program::displayChangedInFrame`), and takeDisplayChange tells it once, to the
// frame's end.
bool presentsAtFrameEnd(const Program& program);
bool takeDisplayChange(Program& program);
