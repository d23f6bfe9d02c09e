#pragma once

// The beep that marks the end of a sound, and the tone that sounds while a sound lasts.
// Main thread only.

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
