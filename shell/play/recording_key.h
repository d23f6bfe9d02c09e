#pragma once

#include "presentation/display_recording.h"
#include "presentation/sound_track.h"

#include <chrono>
#include <cstdint>
#include <memory>

// Recording play: the recording key (Ctrl+F12) starts a recording of the running rom's display
// as an animated PNG (presentation/display_recording.h), in the colours on screen, one frame for
// every displayed frame (in real time each frame; in classic timing every sixtieth of a second),
// and of its sound as a WAV file of the same length; pressed again, it writes both into the
// screenshots' folder and says where. While it records, the corner says so (the speed line
// ends with " - recording" when it shows). Paused, in the debugger, nothing is recorded; the
// menu and the program's end finish the recording.

struct Program;

// The recording under way, if one is: its picture, its sound and, in classic timing, when its
// next frame is due. The program keeps one.
class Recording {
  public:
    Recording() : display_(std::make_unique<DisplayRecording>()) {}

    // After each pass of a running rom: the key, and the displayed frame while recording.
    void serveKey(Program& program);

    bool on() const;

    // The rom stopped running (the menu came back, or the program ends): a recording is
    // finished and written; with `tell` the user is told where (the menu's feedback), otherwise
    // stderr is.
    void finish(Program& program, bool tell);

    // The sound the machine made, for the recording's sound track; nothing while none records.
    void beep();
    void setTone(bool tone);
    // XO-CHIP's pattern of the frame: 800 samples at 48 kHz.
    void patternFrame(const std::int16_t* samples);

  private:
    void start(Program& program);
    void recordFrame(Program& program);

    // Held by pointer, as a recording's file is never copied: a program is still put back to a
    // fresh one by assignment.
    std::unique_ptr<DisplayRecording> display_;
    SoundTrack sound_;
    // Classic timing has no frames of its own: a frame is recorded every sixtieth of a second.
    std::chrono::steady_clock::time_point nextClassicFrame_;
};
