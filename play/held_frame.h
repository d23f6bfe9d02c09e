#pragma once

#include <cstddef>
#include <cstdint>

// Reduce flicker's hold: a cell that was lit in the last frame and is dark in this one is shown
// lit for one more frame, so that a sprite a rom erases and draws again with XOR does not blink.
// Like the fade (play/phosphor.h) it knows cells only: colour indexes, 0 dark.

// Cell by cell over `cells`: `now` where it is lit, else `last` (the last frame's cell, lit or
// dark), into `shown`. True when some cell of `shown` is lit only from `last`.
bool blendWithLastFrame(const std::uint8_t* now, const std::uint8_t* last, std::uint8_t* shown,
                        std::size_t cells);
