#pragma once

#include "core/machine.h"
#include "play/phosphor.h"
#include "presentation/display_surround.h"
#include "presentation/palette.h"
#include "presentation/screen_state.h"

// Reduce flicker's fade on `screen`: the display as `fade` shows it, each cell in its colour
// of `palette` mixed over the display's dark colour by its glow, in the machine's mode and turn,
// presented with the corner text; nothing once the renderer's flags ask the program to stop.
// Unlike renderPicture, an all-dark picture is presented too: it is the last step of a fade.
void renderFadedPicture(const ScreenState& screen, const Machine& machine, const PhosphorFade& fade,
                        const Palette& palette, const DisplaySurround& surround);
