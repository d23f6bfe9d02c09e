#pragma once

#include <cstdint>

// Recording play: the recording key (Ctrl+F12) starts a recording of the running rom's display
// as an animated PNG (presentation/display_recording.h), in the colours on screen, one frame for
// every displayed frame (in real time each frame; in classic timing every sixtieth of a second),
// and of its sound as a WAV file of the same length; pressed again, it writes both into the
// screenshots' folder and says where. While it records, the corner says so (the speed line
// ends with " - recording" when it shows). Paused, in the debugger, nothing is recorded; the
// menu and the program's end finish the recording.

// After each pass of a running rom: the key, and the displayed frame while recording.
void serveRecordingKey();

bool recordingPlay();

// The rom stopped running (the menu came back, or the program ends): a recording is finished
// and written; with `tell` the user is told where (the menu's feedback), otherwise stderr is.
void finishRecording(bool tell);

// The sound the machine made, for the recording's sound track; nothing while none records.
void recordBeep();
void recordTone(bool on);
// XO-CHIP's pattern of the frame: 800 samples at 48 kHz.
void recordPatternFrame(const std::int16_t* samples);
