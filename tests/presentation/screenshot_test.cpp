// What a person sees: the program's window full screen on an X server of its own (Xvfb), the
// screen read back with ImageMagick's import. A drawn display, then the menu text.
#include "platform/window/window.h"
#include "presentation/display_frame.h"
#include "presentation/overlay.h"
#include "presentation/renderer.h"
#include "presentation/screen.h"
#include "tests/presentation/screen_fixture.h"
#include "tests/presentation/text_lines.h"
#include "tests/support/private_display.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr char menuText[] = "Load rom\nClose rom\nResume emulation\nConfigure keys\nOptions\nQuit";

// The whole screen as 0x00RRGGBB pixels, row by row; empty when import failed.
std::vector<std::uint32_t> screenshot(const std::string& display) {
    std::string command = "import -display " + display + " -window root -depth 8 ppm:-";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {};
    }
    int width = 0, height = 0, maximum = 0;
    std::vector<std::uint32_t> pixels;
    if (std::fscanf(pipe, "P6 %d %d %d", &width, &height, &maximum) == 3 && maximum == 255 &&
        width == backBufferWidth && height == backBufferHeight) {
        std::fgetc(pipe);
        std::vector<unsigned char> rgb(width * height * 3);
        if (std::fread(rgb.data(), 1, rgb.size(), pipe) == rgb.size()) {
            for (std::size_t i = 0; i < rgb.size(); i += 3) {
                pixels.push_back(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
            }
        }
    }
    pclose(pipe);
    return pixels;
}

// Draws `scene` again and again for a while, pumping the window between frames as the main
// loop does, so that the window manager has finished placing the window and the last frame
// is on screen.
template <typename Scene>
void showFor(Scene scene) {
    for (int i = 0; i < 40; ++i) {
        dispatchPendingMessages();
        scene();
        std::this_thread::sleep_for(10ms);
    }
}

TEST(ScreenshotTest, DisplayAndMenuAsSeenOnScreen) {
    // The window manager takes the window to full screen as a desktop does.
    PrivateDisplay server;
    ASSERT_TRUE(server.start(PrivateDisplay::WindowManager::openbox))
        << "Xvfb or openbox did not start";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    resetSharedState();
    ASSERT_TRUE(createMainWindow(nullptr, nullptr, false)) << lastWindowError();
    ASSERT_TRUE(startScreen(onScreen.screen, onScreen.flags));
    showMainWindow();
    showFor([] {});

    // A column of cells at the left edge and one cell at the bottom right of the 64 x 32 mode.
    for (int row = 0; row < 32; ++row) {
        onScreen.machine.display[row * 64] = 1;
    }
    onScreen.machine.display[31 * 64 + 63] = 1;
    showFor([] {
        renderFrame(onScreen.screen, onScreen.machine, defaultPalette(onScreen.pixelColor),
                    onScreen.surround);
    });
    auto screen = screenshot(server.name());
    ASSERT_EQ(screen.size(), std::size_t(backBufferWidth * backBufferHeight));
    auto pixel = [&](int x, int y) { return screen[y * backBufferWidth + x]; };
    EXPECT_EQ(pixel(8, 136), 0xFF0000u);
    EXPECT_EQ(pixel(8, 632), 0xFF0000u);
    EXPECT_EQ(pixel(1016, 632), 0xFF0000u);
    EXPECT_EQ(pixel(24, 136), 0u);   // the unlit cell beside the column
    EXPECT_EQ(pixel(8, 100), 0u);    // the band above the display
    EXPECT_EQ(pixel(1016, 700), 0u); // the band below

    showFor([] {
        graphicsClear(onScreen.screen.renderer.device);
        showMenu(onScreen.screen, menuText, 1);
    });
    screen = screenshot(server.name());
    ASSERT_EQ(screen.size(), std::size_t(backBufferWidth * backBufferHeight));
    auto lines = textLines(screen);
    ASSERT_EQ(lines.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(lineIsInShadesOf(screen, lines[i], i == 1 ? 0x00FF00 : 0xFF0000)) << i;
    }

    stopScreen(onScreen.screen, onScreen.criticalMessage);
    destroyMainWindow();
}

} // namespace
