/*
 * Compares the colour wanted around the display with the one last stored and draws only on a
 * change, so that calling it each pass costs little.
 */
#include "shell/play/buzzer_backdrop.h"

#include "play/buzzer_color.h"
#include "presentation/display_frame.h"
#include "shell/app/program.h"
#include "shell/app/program_host.h"
#include "shell/play/fast_forward.h"
#include "shell/play/rom_play.h"

void showBuzzerBackdrop(Program& program) {
    const std::optional<RomInfo>& known = playedRomInfo(program);
    const std::uint32_t color =
        romBackdropColor(known ? known->colors : std::nullopt, program.settings.showRomBuzzer,
                         program.machine.soundTimer != 0);
    if (color == program.surround.backdrop) {
        return;
    }
    // Stored before the fast-forward check, so a later drawing from program.surround has the new
    // colour.
    program.surround.backdrop = color;
    if (program.fastForward.on()) {
        return;
    }
    if (presentsAtFrameEnd(program)) {
        program.machine.host->renderFrame(program.machine);
    } else {
        showDisplay(program.screen, program.machine, shownPalette(program), program.surround);
    }
}
