#pragma once

#include "play/rom_table.h"

#include <cstdint>
#include <optional>

// The buzzer seen: a rom whose author named a buzzer and a silence colour (about a hundred of
// the database's) shows the screen around its display in the buzzer colour while its sound
// plays and in the silence colour while it is silent, as its author saw it.

// The colour around the display: with `shown` (Options' "Show the rom's buzzer colour") and
// colours that name it, the buzzer colour while `sounding`, else the silence colour; black
// where the colours name neither, or for a rom without colours.
std::uint32_t romBackdropColor(const std::optional<RomColors>& colors, bool shown, bool sounding);

// Once a pass while a rom runs: the backdrop takes the colour for the played rom and its sound
// timer, and a change is shown at once, even when the display does not change (under Reduce
// flicker at the frame's end, with the frame), unless fast forward holds the screen back.
void showBuzzerBackdrop();
