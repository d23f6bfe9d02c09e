// The keys view's picture of the keypad: sixteen boxes where keypadKeyBox puts them, each with
// its text inside it, however long the rom's words for the key are.
#include "presentation/keypad_view.h"
#include "presentation/renderer.h"
#include "tests/presentation/screen_fixture.h"

#include <string>

namespace {

using KeypadViewTest = ScreenTest;

constexpr std::uint32_t frameColor = 0xFF707070;
constexpr std::uint32_t faceColor = 0xFF202020;

KeypadView viewWithActions(const std::string& longAction) {
    KeypadView view;
    view.heading = "The keys of Br8kout on your keyboard";
    view.footer = "Press any key to go back.";
    const char digits[] = "123C456D789EA0BF";
    for (int i = 0; i < 16; ++i) {
        view.keys[static_cast<std::size_t>(i)] = {digits[i], "Q", i % 2 == 0 ? longAction : ""};
    }
    return view;
}

// Pixels in [x0, x1) x [y0, y1) other than `colour`.
int othersIn(const std::vector<std::uint32_t>& pixels, int x0, int y0, int x1, int y1,
             std::uint32_t colour) {
    int others = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            others += pixels[y * backBufferWidth + x] != colour ? 1 : 0;
        }
    }
    return others;
}

TEST_F(KeypadViewTest, SixteenBoxesHoldTheirTextAndNothingSpillsOver) {
    for (const std::string& action :
         {std::string("left"), std::string("move the paddle to the left, slowly, and serve the "
                                           "ball when it rests on the paddle at the start")}) {
        SCOPED_TRACE(action);
        drawKeypadView(onScreen.screen.renderer, viewWithActions(action));
        const auto pixels = backBuffer();
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                SCOPED_TRACE(std::to_string(row) + " " + std::to_string(column));
                const GraphicsRect box = keypadKeyBox(row, column);
                EXPECT_EQ(at(pixels, box.x, box.y), frameColor);
                EXPECT_EQ(at(pixels, box.x + box.width - 1, box.y + box.height - 1), frameColor);
                // Text on the face: the digit and key on all, the action's lines on some.
                const int text = othersIn(pixels, box.x + 2, box.y + 2, box.x + box.width - 2,
                                          box.y + box.height - 2, faceColor);
                EXPECT_GT(text, 40);
                // Nothing of it in the black just below and right of the box.
                const GraphicsRect next = keypadKeyBox(row + 1, column + 1);
                EXPECT_EQ(othersIn(pixels, box.x, box.y + box.height, box.x + box.width, next.y,
                                   0x00000000),
                          0);
                EXPECT_EQ(othersIn(pixels, box.x + box.width, box.y, next.x, box.y + box.height,
                                   0x00000000),
                          0);
            }
        }
    }
}

// Boxes of one row side by side, the rows one under the other, all of them on the screen.
TEST_F(KeypadViewTest, BoxesLieInFourRowsOfFourOnTheScreen) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const GraphicsRect box = keypadKeyBox(row, column);
            EXPECT_GE(box.x, 0);
            EXPECT_LE(box.x + box.width, backBufferWidth);
            EXPECT_GE(box.y, 0);
            EXPECT_LE(box.y + box.height, backBufferHeight);
            if (column > 0) {
                const GraphicsRect left = keypadKeyBox(row, column - 1);
                EXPECT_EQ(box.y, left.y);
                EXPECT_GT(box.x, left.x + left.width);
            }
            if (row > 0) {
                const GraphicsRect above = keypadKeyBox(row - 1, column);
                EXPECT_EQ(box.x, above.x);
                EXPECT_GT(box.y, above.y + above.height);
            }
        }
    }
}

} // namespace
