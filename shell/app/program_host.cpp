#include "shell/app/program_host.h"

#include "core/sound_pattern.h"
#include "input/key_state.h"
#include "platform/message_box/message_box.h"
#include "platform/sound/sound.h"
#include "presentation/critical_message.h"
#include "presentation/display_frame.h"
#include "presentation/display_geometry.h"
#include "presentation/overlay.h"
#include "presentation/sound_track.h"
#include "presentation/steady_frames.h"
#include "shell/debugger/debugger_screen.h"
#include "shell/play/fast_forward.h"
#include "shell/play/recording_key.h"
#include "shell/play/rom_play.h"

#include <iterator>

namespace {

constexpr std::int16_t patternAmplitude = 6000;

} // namespace

ProgramHost::~ProgramHost() {
    if (program.machine.host == this) {
        program.machine.host = nullptr;
    }
}

void ProgramHost::showMessage(const char* text, MessageKind kind) {
    // A halting message stays up, with the keypad cleared, until the key that ends the program.
    const bool halts = haltsMachine(kind);
    if (halts && holdFault(program, text, kind)) {
        return;
    }
    if (halts) {
        program.flags.haltShown = true;
    }
    ::showMessage(program.screen, text, kind, 0);
    if (halts) {
        program.criticalMessage.start(program.screen, program.flags, program.machine.keys);
    }
}

bool presentsAtFrameEnd(const Program& program) {
    return program.steadyFrames.reducing() && program.machine.timing == Timing::realTime &&
           program.runState == RunState::running && !program.fastForward.on();
}

bool takeDisplayChange(Program& program) {
    const bool changed = program.displayChangedInFrame;
    program.displayChangedInFrame = false;
    return changed;
}

void ProgramHost::renderFrame(const Machine& machine) {
    // While the rom is held the debugger's screen shows the display, drawn with its panels.
    if (program.runState == RunState::paused || program.fastForward.skipPresent()) {
        return;
    }
    if (presentsAtFrameEnd(program)) {
        program.displayChangedInFrame = true;
        return;
    }
    ::renderFrame(program.screen, machine, shownPalette(program), program.surround);
}

void ProgramHost::updateDisplayGeometry(const Machine& machine) {
    ::updateDisplayGeometry(program.screen.geometry, machine.onLargeGrid());
}

void ProgramHost::showErrorBox(const char* text) {
    ::showErrorBox(text);
}

void ProgramHost::beep() {
    program.recording.beep();
    if (program.fastForward.on()) {
        return;
    }
    ::beep(toneFrequency, beepMilliseconds);
}

// The same pitch as the beep, sounding for as long as the sound timer runs. XO-CHIP's sound is
// its pattern instead, queued frame by frame.
void ProgramHost::setTone(bool on) {
    program.recording.setTone(on && !profileInfo(program.machine.profile).xoChip);
    if (profileInfo(program.machine.profile).xoChip) {
        stopTone();
        return;
    }
    if (on && !program.fastForward.on()) {
        startTone(toneFrequency);
    } else {
        stopTone();
    }
}

// The frame's part of the pattern, from where the last frame's ended, so that the wave runs on
// across the frames' edges; rendered at the device's rate, so the device resamples nothing.
// Fast forward is silent, as the beep and the tone are.
void ProgramHost::frameSound(Machine& machine, bool sounding) {
    const bool heard = !program.fastForward.on();
    if (!sounding || !profileInfo(machine.profile).xoChip || (!heard && !program.recording.on())) {
        return;
    }
    std::int16_t samples[queuedSampleRate / 60];
    static_assert(std::size(samples) == SoundTrack::frameSamples);
    renderPattern(machine, samples, std::size(samples), queuedSampleRate, patternAmplitude);
    program.recording.patternFrame(samples);
    if (heard) {
        queueSamples(samples, std::size(samples));
    }
}

void ProgramHost::refreshKeys(Machine& machine) {
    const TapRead taps =
        machine.timing == Timing::realTime ? TapRead::holdForFrame : TapRead::release;
    if (program.keyReader.updateKeyStates(machine.keys, taps)) {
        program.flags.stopRequested = true;
    }
}
