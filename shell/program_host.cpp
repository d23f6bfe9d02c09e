/*
 * Passes the machine's requests for messages, drawing, sound and keys on to the program's global
 * functions. The drawing calls ignore the machine they are given.
 */
#include "shell/program_host.h"

#include "core/program.h"
#include "input/key_state.h"
#include "platform/message_box/message_box.h"
#include "platform/sound/sound.h"
#include "presentation/display_frame.h"
#include "presentation/overlay.h"

ProgramHost programHost;

namespace {

constexpr int beepFrequency = 150; // Hz
constexpr int beepLength = 40;     // milliseconds

} // namespace

void ProgramHost::showMessage(const char* text, MessageKind kind) {
    // Only a message of a kind that halts the machine sets the flag; others leave it as it was.
    if (haltsMachine(kind)) {
        appState.haltShown = true;
    }
    ::showMessage(text, kind, 0);
}

void ProgramHost::renderFrame(const Machine&) {
    ::renderFrame();
}

void ProgramHost::updateDisplayGeometry(const Machine&) {
    ::updateDisplayGeometry();
}

// The leading :: matters: without it the call would find this method and recurse without end.
void ProgramHost::showErrorBox(const char* text) {
    ::showErrorBox(text);
}

void ProgramHost::beep() {
    ::beep(beepFrequency, beepLength);
}

// The same pitch as the beep, sounding for as long as the sound timer runs.
void ProgramHost::setTone(bool on) {
    if (on) {
        startTone(beepFrequency);
    } else {
        stopTone();
    }
}

void ProgramHost::refreshKeys(Machine& machine) {
    // The timing is read at each refresh, so a change of it takes effect at the next one.
    updateKeyStates(machine.timing == Timing::realTime ? TapRead::holdForFrame : TapRead::release);
}
