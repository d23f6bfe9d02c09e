#pragma once

#include "play/rom_choices.h"

#include <cstdint>
#include <optional>

struct Program;

// The desktop's play settings: the stored ones for all roms (play/play_choices.h), the loaded
// rom's own, and this run's overrides (PlayOverrides, play/rom_choices.h).

// The program's stored settings, with the loaded rom's own choices over them and the overrides
// of this run over both.
PlaySettings effectivePlaySettings(const Program& program);

// The Options dialog confirmed `chosen` for all roms, shown from effectivePlaySettings(): a
// setting the user changed is stored and ends its override, and the loaded rom's own choice of
// it, since it now holds for every rom; one left as it showed keeps the override or the rom's
// own choice, and the stored value under it.
void confirmPlaySettings(Program& program, const PlaySettings& chosen);

// The same, for the loaded rom alone ("This rom only"): every choice shown becomes the rom's
// own, one left at its override the rom's own under it (what the rom ran with before the run's
// override); the settings for all roms stay as they are, except the fallback profile and the
// flag registers, which have no scope.
void confirmRomPlaySettings(Program& program, const PlaySettings& chosen);
