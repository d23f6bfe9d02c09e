#include "shell/play/buzzer_backdrop.h"

#include "presentation/backdrop.h"
#include "presentation/display_frame.h"
#include "shell/app/program.h"
#include "shell/app/program_host.h"
#include "shell/play/fast_forward.h"
#include "shell/play/rom_play.h"

namespace {

constexpr std::uint32_t black = 0xFF000000;

} // namespace

std::uint32_t romBackdropColor(const std::optional<RomColors>& colors, bool shown, bool sounding) {
    if (!shown || !colors) {
        return black;
    }
    const std::uint32_t named = sounding ? colors->buzzer : colors->silence;
    return named != 0 ? named : black;
}

void showBuzzerBackdrop() {
    const std::optional<RomInfo>& known = playedRomInfo();
    const std::uint32_t color =
        romBackdropColor(known ? known->colors : std::nullopt, program.settings.showRomBuzzer,
                         program.machine.soundTimer != 0);
    if (color == backdropColor()) {
        return;
    }
    setBackdropColor(color);
    if (program.fastForward.on()) {
        return;
    }
    if (programHost.presentsAtFrameEnd()) {
        programHost.renderFrame(program.machine);
    } else {
        showDisplay(program.machine, shownPalette());
    }
}
