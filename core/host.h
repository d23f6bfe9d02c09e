#pragma once

#include <cstddef>
#include <cstdint>

struct Machine;

// What a message is for. The overlay that shows it has flag bits of its own for each kind
// (presentation/overlay.h).
enum class MessageKind : std::uint8_t {
    feedback = 0, // a short text of the menu's entries
    menu = 1,     // the menu itself, one entry a line, the selected one highlighted
    exit = 2,     // the rom asked to end the program (00FD)
    critical = 3, // a fault of the running rom
};

// Exit and critical messages halt the machine; the program ends at the next key press.
constexpr bool haltsMachine(MessageKind kind) {
    return kind == MessageKind::exit || kind == MessageKind::critical;
}

// Every message fits in this many characters, its closing line and final zero included.
inline constexpr std::size_t messageTextCapacity = 1004;

// The line that ends every halting message on screen and in the headless runner's output.
inline constexpr const char* criticalExitLine = "\nPress any key to exit the emulator.";

// The machine's only way out to the rest of the system. The program, the headless runner, the
// tests and the benchmarks each give one; NoneHost (core/none_host.h) records what it is asked.
class Host {
  public:
    // Puts a text on the screen. A halting kind arrives after the machine has halted itself.
    virtual void showMessage(const char* text, MessageKind kind) = 0;

    // `display` changed: draw it and present the frame at once. In real time the frame calls it
    // at most once, at its end.
    virtual void renderFrame(const Machine& machine) = 0;

    // `hiRes` may have changed: recompute the cell size and the vertical offset.
    virtual void updateDisplayGeometry(const Machine& machine) = 0;

    // A modal error box with no owner window, caption "Tavik"; returns when it is dismissed.
    virtual void showErrorBox(const char* text) = 0;

    // The sound timer ran out: the end-of-sound beep (150 Hz, 40 ms). Classic timing only.
    virtual void beep() = 0;

    // Real time only: the tone starts (the sound timer went above 0) or stops (it went back to
    // 0, or the machine halted). It sounds on its own while the loop runs on.
    virtual void setTone(bool on) = 0;

    // Real time only, at the end of every frame, before its timer tick: the frame's sound,
    // `sounding` while the sound timer runs. A host that plays XO-CHIP's pattern renders the
    // frame's samples from the machine (core/sound_pattern.h), which moves its play position
    // on. By default nothing: setTone carries the sound of the other machines.
    virtual void frameSound(Machine& machine, bool sounding) {
        (void)machine;
        (void)sounding;
    }

    // Once per emulation pass, after the step; once per batch of passes, at its end; or once
    // per frame, before its instructions: brings `keys` in step with the keypad.
    virtual void refreshKeys(Machine& machine) = 0;

  protected:
    ~Host() = default;
};
