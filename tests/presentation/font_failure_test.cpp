// A machine without any font: the start fails with the font message naming the last error.
// A program of its own, because fontconfig reads its configuration once per process.
#include "platform/window/window.h"
#include "presentation/renderer.h"
#include "presentation/screen.h"
#include "tests/presentation/doubles.h"
#include "tests/presentation/screen_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

TEST(FontFailureTest, NoFontEndsTheStartWithTheErrorName) {
    char path[] = "/tmp/tavik-no-fonts-XXXXXX";
    int file = mkstemp(path);
    ASSERT_GE(file, 0);
    const char config[] = "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    ASSERT_EQ(write(file, config, sizeof config - 1), static_cast<ssize_t>(sizeof config - 1));
    close(file);
    setenv("FONTCONFIG_FILE", path, 1);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    resetSharedState();

    ASSERT_TRUE(createMainWindow(nullptr, nullptr, true));
    EXPECT_FALSE(startScreen(onScreen.screen, onScreen.flags));
    EXPECT_NE(onScreen.screen.renderer.device, nullptr);
    EXPECT_EQ(onScreen.screen.renderer.fonts[0], nullptr);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text,
              "Error when creating d3d font!\nReturned error: ERROR_FILE_NOT_FOUND.");
    EXPECT_EQ(boxes.calls[0].caption, "Tavik");
    EXPECT_TRUE(boxes.calls[0].ownedByMainWindow);

    stopScreen(onScreen.screen, onScreen.criticalMessage);
    EXPECT_EQ(onScreen.screen.renderer.device, nullptr);
    destroyMainWindow();
    std::remove(path);
}

} // namespace
