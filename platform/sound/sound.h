#pragma once

// The beep that marks the end of a sound. Main thread only.

// Sounds a square tone of `frequency` Hz for `milliseconds` and returns once the tone has
// ended, so that the caller stands still for as long as it sounds. Without a usable sound
// device the tone is silent but takes just as long.
void beep(unsigned frequency, unsigned milliseconds);
