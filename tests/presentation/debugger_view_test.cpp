// The debugger's screen: the disassembly panel draws its heading, the cursor's line and pc's line
// each in its own colour, the other lines in the views' text colour.
#include "presentation/debugger_view.h"
#include "presentation/view_text.h"
#include "tests/presentation/screen_fixture.h"
#include "tests/presentation/text_lines.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using DebuggerViewTest = ScreenTest;

// The brightest pixel of `line`: where a glyph covers a pixel whole, the line's own colour.
std::uint32_t brightestIn(const std::vector<std::uint32_t>& pixels, const TextLine& line) {
    std::uint32_t brightest = 0;
    int brightestSum = -1;
    for (int y = line.top; y <= line.bottom; ++y) {
        for (int x = line.left; x <= line.right; ++x) {
            const std::uint32_t pixel = pixels[y * backBufferWidth + x];
            const int sum =
                static_cast<int>(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF));
            if (sum > brightestSum) {
                brightestSum = sum;
                brightest = pixel | 0xFF000000;
            }
        }
    }
    return brightest;
}

TEST_F(DebuggerViewTest, TheDisassemblyMarksTheCursorsLineAndPcsLine) {
    DebuggerScreen screen;
    screen.panels.disassembly = {"0200  00E0  CLS", "0202  A22A  LD I, 22A",
                                 "0204  600C  LD V0, 0C", "0206  6108  LD V1, 08",
                                 "0208  D01F  DRW V0, V1, F"};
    screen.panels.cursorLine = 1;
    screen.panels.pcLine = 3;
    drawDebuggerScreen(onScreen.screen.renderer, onScreen.machine,
                       defaultPalette(onScreen.pixelColor), screen);
    std::vector<std::uint32_t> pixels = backBuffer();
    // Only the disassembly's column, above the memory panel that follows it (two lines of the
    // panels past its last line).
    for (int y = 0; y < backBufferHeight; ++y) {
        for (int x = 0; x < backBufferWidth; ++x) {
            if (x < 440 || x >= 860 || y >= 16 + 7 * 20) {
                pixels[y * backBufferWidth + x] = 0;
            }
        }
    }
    const std::vector<TextLine> lines = textLines(pixels);
    ASSERT_EQ(lines.size(), 6u);
    const std::uint32_t expected[] = {viewHeadingColor, viewTextColor,  0xFF40FF40,
                                      viewTextColor,    viewPointColor, viewTextColor};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(brightestIn(pixels, lines[i]), expected[i]) << "line " << i + 1;
    }
}

} // namespace
