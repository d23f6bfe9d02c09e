#include "shell/play/mute.h"

#include "platform/graphics/graphics.h"
#include "platform/sound/volume.h"
#include "presentation/display_frame.h"
#include "presentation/overlay.h"
#include "presentation/renderer.h"
#include "shell/app/program.h"
#include "shell/menu/menu.h"
#include "shell/play/rom_play.h"

#include <chrono>

namespace {

// Long enough to be read, short enough not to hold the game up for long.
constexpr std::chrono::milliseconds feedbackPause{600};

} // namespace

void toggleMute(Program& program) {
    setSoundMuted(!soundMuted());
    showFeedback(program, soundMuted() ? "Sound off" : "Sound on", feedbackPause);
    // The rom's picture comes back at once, dark or not, not only when the rom next draws.
    showDisplay(program.screen, program.machine, shownPalette(program), program.surround);
}
