#pragma once

// The beep that marks the end of a sound, and the tone that sounds while a sound lasts.
// Main thread only.

#include <cstddef>
#include <cstdint>

// Sounds a square tone of `frequency` Hz for `milliseconds` and returns once the tone has
// ended, so that the caller stands still for as long as it sounds. Without a usable sound
// device the tone is silent but takes just as long.
void beep(unsigned frequency, unsigned milliseconds);

// Starts a square tone of `frequency` Hz, or changes it to that pitch, and returns at once; it
// sounds until stopTone, while the caller goes on. Without a usable sound device nothing is
// heard. The tone's device is opened at the first call and stays open.
void startTone(unsigned frequency);

// Ends the tone at once; nothing when none sounds.
void stopTone();

// The rate of the samples that queueSamples takes.
inline constexpr unsigned queuedSampleRate = 48000;

// Plays `count` 16-bit samples on a device of their own, right after the ones queued before, so
// that a caller who queues each frame's sound as the frame ends hears one unbroken wave. A
// sound that starts on an empty queue is led by one frame of silence, which keeps the device fed
// through the jitter of the frames; beyond a few frames queued the samples are dropped, so that
// the sound never falls behind the picture. Without a usable sound device nothing is heard.
void queueSamples(const std::int16_t* samples, std::size_t count);
