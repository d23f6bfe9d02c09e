#pragma once

#include "play/buzzer_color.h"

struct Program;

// The buzzer seen on the desktop: the screen around the display takes the colour that
// romBackdropColor gives, under Options' "Show the rom's buzzer colour".

// Once a pass while a rom runs: the backdrop takes the colour for the played rom and its sound
// timer, and a change is shown at once, even when the display does not change (under Reduce
// flicker at the frame's end, with the frame), unless fast forward holds the screen back.
void showBuzzerBackdrop(Program& program);
