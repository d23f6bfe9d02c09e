#pragma once

#include "play/rom_table.h"

#include <cstdint>
#include <optional>

// The buzzer seen: a rom whose author named a buzzer and a silence colour (about a hundred of
// the database's) shows what lies around its display in the buzzer colour while its sound plays
// and in the silence colour while it is silent, as its author saw it. Every front end that can
// show it takes the colour from here.

// Whether `colors` name a buzzer or a silence colour at all.
bool namesBuzzerColors(const std::optional<RomColors>& colors);

// The colour around the display: with `shown` (the front end's option) and colours that name
// it, the buzzer colour while `sounding`, else the silence colour; black where the colours name
// neither, or for a rom without colours.
std::uint32_t romBackdropColor(const std::optional<RomColors>& colors, bool shown, bool sounding);
