/*
 * Gives presentation tests a renderer on a window and lets them check the pixels it drew. Set-up
 * and tear-down both reset one global program state, so what a test leaves there does not reach
 * the next. Tests draw through that state, copy out the back buffer and look up pixels in the
 * copy.
 */
#include "tests/presentation/screen_fixture.h"

#include "platform/window/window.h"
#include "presentation/critical_message.h"
#include "presentation/overlay.h"
#include "presentation/renderer.h"
#include "presentation/screen.h"
#include "tests/presentation/doubles.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <set>

ShownProgram onScreen;

void resetSharedState() {
    onScreen = ShownProgram{};
    input.action = -1;
    input.pollMilliseconds = 0;
    std::lock_guard lock(boxes.mutex);
    boxes.calls.clear();
}

void showCriticalMessage(const char* text, std::uint8_t flags) {
    showMessage(onScreen.screen, text, flags, 0, 0);
    onScreen.criticalMessage.start(onScreen.screen, onScreen.flags, onScreen.machine.keys);
}

void ScreenTest::SetUp() {
    // The final 0 keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    resetSharedState();
    ASSERT_TRUE(createMainWindow(nullptr, nullptr, true)) << lastWindowError();
    ASSERT_TRUE(startScreen(onScreen.screen, onScreen.flags));
    showMainWindow();
    dispatchPendingMessages();
}

void ScreenTest::TearDown() {
    // Comes before the reset, which assigns over the critical message and its thread.
    stopScreen(onScreen.screen, onScreen.criticalMessage);
    destroyMainWindow();
    resetSharedState();
}

std::vector<std::uint32_t> ScreenTest::backBuffer() {
    std::vector<std::uint32_t> pixels(backBufferWidth * backBufferHeight);
    graphicsReadBackBuffer(onScreen.screen.renderer.device, pixels.data());
    return pixels;
}

std::uint32_t ScreenTest::at(const std::vector<std::uint32_t>& pixels, int x, int y) {
    return pixels[y * backBufferWidth + x];
}

std::vector<std::uint32_t> ScreenTest::colorsIn(const std::vector<std::uint32_t>& pixels, int x0,
                                                int y0, int x1, int y1) {
    // The set sorts and drops repeats: red and black pixels give {0x00000000, 0xFFFF0000}, an
    // empty rectangle nothing.
    std::set<std::uint32_t> found;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            found.insert(at(pixels, x, y));
        }
    }
    return {found.begin(), found.end()};
}
