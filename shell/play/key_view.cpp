#include "shell/play/key_view.h"

#include "input/key_state.h"
#include "platform/graphics/graphics.h"
#include "platform/window/window.h"
#include "presentation/display_frame.h"
#include "presentation/frame_keeper.h"
#include "presentation/renderer.h"
#include "shell/app/main_loop.h"
#include "shell/app/program.h"
#include "shell/play/key_view_text.h"
#include "shell/play/rom_play.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

void drawView(const Renderer& renderer, FrameKeeper& frame, const KeypadView& view) {
    // The frame taken first, so that the keeper knows the number it gets.
    graphicsClear(renderer.device);
    frame.framePresenting(renderer.device);
    drawKeypadView(renderer, view);
    frame.framePresented(renderer.device, false);
}

} // namespace

void showKeyView(Program& program) {
    std::array<std::string, 16> keyboard;
    for (int key = 0; key < 16; ++key) {
        keyboard[static_cast<std::size_t>(key)] = keypadKeyName(key);
    }
    const KeypadView view = keypadView(keyboard, playedRomInfo(program));
    // Only a press made while the view shows closes it.
    pollAnyPress();
    // The view is drawn again whenever something else was shown over it (a repaint).
    FrameKeeper frame;
    while (!pollAnyPress() && !program.flags.exitRequested) {
        if (frame.needsDrawing(program.screen.renderer.device)) {
            drawView(program.screen.renderer, frame, view);
        }
        WindowMessage message;
        if (peekMessage(&message)) {
            dispatchMessage(message);
        } else {
            waitForEvents(idleTick);
        }
    }
    // What went down or up meanwhile, the closing key among them, is not the rom's: its keys
    // start released.
    program.keyReader.pollAction();
    std::fill(program.machine.keys, program.machine.keys + 16, std::uint8_t{0});
    showDisplay(program.screen, program.machine, shownPalette(program), program.surround);
}
