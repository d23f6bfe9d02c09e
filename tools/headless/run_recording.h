#pragma once

#include "core/machine.h"
#include "presentation/display_recording.h"
#include "tools/headless/recording.h"

#include <cstdint>
#include <string>

// --record FILE: the run's display as an animated PNG at FILE, one frame for every real-time
// frame (in classic timing for every timer tick, a sixtieth of a second as the sound's), in the
// default palette, and its sound as a WAV file of exactly as many frames beside it.

// Why the files of a recording at `path`, the picture and its sound beside it, cannot be
// written, checked before the run as every output file is: `refused` names the file and the
// result says why; empty when both can be.
std::string recordingRefused(const std::string& path, std::string& refused);

// Adds frames of the display as it is now until `display` holds `frames`.
void recordFramesUpTo(DisplayRecording& display, const Machine& machine, std::uint64_t frames);

// After the run: a last frame that is only partly over counts whole (a run without any frame
// records one of its display), the sound is extended to the frames' length, and both files are
// written. False, with `error` set, when either could not be written.
bool finishRecording(DisplayRecording& display, SoundRecording& sound, const Machine& machine,
                     std::string& error);
