/*
 * Picks the backdrop colour from the played rom's colours, the buzzer setting and whether the
 * sound timer runs, and redraws only when that colour changes.
 */
#include "shell/buzzer_backdrop.h"

#include "play/buzzer_color.h"
#include "presentation/backdrop.h"
#include "presentation/display_frame.h"
#include "shell/fast_forward.h"
#include "shell/program.h"
#include "shell/program_host.h"
#include "shell/rom_play.h"

void showBuzzerBackdrop() {
    const std::optional<RomInfo>& known = playedRomInfo();
    const std::uint32_t color =
        romBackdropColor(known ? known->colors : std::nullopt, program.settings.showRomBuzzer,
                         program.machine.soundTimer != 0);
    if (color == backdropColor()) {
        return;
    }
    // Set before the fast-forward return, so the next call compares against this colour.
    setBackdropColor(color);
    if (fastForwarding()) {
        return;
    }
    if (programHost.presentsAtFrameEnd()) {
        programHost.renderFrame(program.machine);
    } else {
        showDisplay(program.machine, shownPalette());
    }
}
