// The overlay's plain texts, the menu colours and the critical message without a device.
#include "presentation/critical_message.h"
#include "presentation/overlay.h"
#include "presentation/renderer.h"
#include "presentation/screen_state.h"
#include "tests/presentation/doubles.h"
#include "tests/presentation/screen_fixture.h"
#include "tests/presentation/text_lines.h"

#include <cstring>
#include <string>

namespace {

// Six entries split by newlines; the tests count on that number, with selections running from 0 to
// 5 and drawn lines from 1 to 6.
constexpr char menuText[] = "Load rom\nClose rom\nResume emulation\nConfigure keys\nOptions\nQuit";
constexpr std::uint32_t redChannel = 0x00FF0000;
constexpr std::uint32_t greenChannel = 0x0000FF00;

using OverlayTest = ScreenTest;

// The parameter is the selected entry, counted from 0.
class MenuColourTest : public ScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(MenuColourTest, SelectedEntryGreenOthersRed) {
    // Clears what was on the back buffer first, so that textLines finds the lines of this menu
    // alone.
    graphicsClear(onScreen.screen.renderer.device);
    showMenu(onScreen.screen, menuText, GetParam());

    auto pixels = backBuffer();
    auto lines = textLines(pixels);
    // An assertion rather than an expectation, because the loop below indexes lines up to 5.
    ASSERT_EQ(lines.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        std::uint32_t expected = i == GetParam() ? greenChannel : redChannel;
        EXPECT_TRUE(lineIsInShadesOf(pixels, lines[i], expected)) << "line " << i + 1;
    }
}

// The first entry, one from the middle and the last.
INSTANTIATE_TEST_SUITE_P(Selections, MenuColourTest, ::testing::Values(0, 2, 5),
                         ::testing::PrintToStringParamName());

TEST(MenuLineColorTest, OnlyTheSelectedMenuLineTurnsGreen) {
    const struct {
        std::int32_t selection;
        std::int32_t line;
        std::uint32_t expected;
    } cases[] = {
        {0, 1, 0xFF00FF00}, {2, 3, 0xFF00FF00}, {5, 6, 0xFF00FF00}, {2, 2, 0xFFFF0000},
        {2, 4, 0xFFFF0000}, {0, 0, 0xFFFF0000}, {6, 7, 0xFFFF0000}, {-1, 0, 0xFFFF0000},
    };
    for (const auto& c : cases) {
        showMenu(onScreen.screen, menuText, c.selection);
        // The callback changes the colour in place, so a line it leaves alone keeps this red.
        std::uint32_t color = 0xFFFF0000;
        menuLineColor(onScreen.screen.overlay.textRecord.lineColorContext, &color, c.line);
        EXPECT_EQ(color, c.expected) << "selection " << c.selection << " line " << c.line;
    }
}

// The record points into the overlay's own state: a copy (a program assigned afresh) draws its
// own text and highlights its own entry, whatever the overlay it was copied from shows next.
TEST(OverlayStateTest, ACopyDrawsItsOwnTextAndSelection) {
    ScreenState screen;
    showMenu(screen, menuText, 2);
    const OverlayState copy = screen.overlay;
    showMenu(screen, "Quit", 0);

    EXPECT_STREQ(copy.messageText, menuText);
    // Compares addresses, not characters: the copied record must point at the copy's own buffer.
    EXPECT_EQ(copy.textRecord.text, copy.messageText);
    std::uint32_t color = 0xFFFF0000;
    menuLineColor(copy.textRecord.lineColorContext, &color, 3);
    EXPECT_EQ(color, 0xFF00FF00u);
    // A fresh state assigned over a shown one has nothing to draw.
    screen.overlay = OverlayState{};
    EXPECT_EQ(screen.overlay.textRecord.text, nullptr);
}

TEST_F(OverlayTest, FeedbackTextIsDrawnOnceInRedOverTheClearedScreen) {
    graphicsClear(onScreen.screen.renderer.device);
    const std::uint64_t shown = graphicsFramesShown(onScreen.screen.renderer.device);
    // Without the 0x40 bit in the flags the last argument is ignored, so the text is red and not
    // 0x12345678. The 1 picks fonts[1].
    showMessage(onScreen.screen, "Rom loaded", 0, 1, 0x12345678);

    EXPECT_EQ(graphicsFramesShown(onScreen.screen.renderer.device), shown + 1);
    EXPECT_STREQ(onScreen.screen.overlay.messageText, "Rom loaded");
    EXPECT_EQ(onScreen.screen.overlay.textRecord.color, 0xFFFF0000u);
    // showMessage adds 0x04 to the caller's flags: 0 becomes 0x04 here, and 0x40 becomes 0x44 in
    // the next test.
    EXPECT_EQ(onScreen.screen.overlay.textRecord.flags, 0x04);
    EXPECT_EQ(onScreen.screen.overlay.textRecord.font, onScreen.screen.renderer.fonts[1]);
    EXPECT_EQ(onScreen.screen.overlay.textRecord.text, onScreen.screen.overlay.messageText);
    EXPECT_EQ(onScreen.screen.overlay.textRecord.lineColorCallback, &menuLineColor);
    auto pixels = backBuffer();
    auto lines = textLines(pixels);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lineIsInShadesOf(pixels, lines[0], redChannel));
}

TEST_F(OverlayTest, OwnColourBitTakesTheCallersColour) {
    graphicsClear(onScreen.screen.renderer.device);
    showMessage(onScreen.screen, "Blue", 0x40, 0, 0xFF0000FF);
    EXPECT_EQ(onScreen.screen.overlay.textRecord.color, 0xFF0000FFu);
    EXPECT_EQ(onScreen.screen.overlay.textRecord.flags, 0x44);
    EXPECT_EQ(onScreen.screen.overlay.textRecord.font, onScreen.screen.renderer.fonts[0]);
    auto pixels = backBuffer();
    auto lines = textLines(pixels);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lineIsInShadesOf(pixels, lines[0], 0x000000FF));
}

TEST_F(OverlayTest, TooLongTextIsCutAtTheBuffer) {
    std::string text(3000, 'x');
    graphicsClear(onScreen.screen.renderer.device);
    showMessage(onScreen.screen, text.c_str(), 0, 0, 0);
    // The last byte of the buffer is kept for the terminating zero.
    EXPECT_EQ(std::strlen(onScreen.screen.overlay.messageText), messageTextCapacity - 1);
}

TEST(OverlayWithoutDeviceTest, CriticalMessageGoesToAMessageBoxWithoutThread) {
    resetSharedState();
    // The missing device is what sends the message to a box, so the test means nothing without it.
    ASSERT_EQ(onScreen.screen.renderer.device, nullptr);
    showCriticalMessage("Failed to create main window!", 129);

    // The second line is appended by showCriticalMessage to the caller's text.
    EXPECT_STREQ(onScreen.screen.overlay.messageText,
                 "Failed to create main window!\nPress any key to exit the emulator.");
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_FALSE(boxes.calls[0].ownedByMainWindow);
    EXPECT_EQ(boxes.calls[0].text, onScreen.screen.overlay.messageText);
    EXPECT_EQ(boxes.calls[0].caption, "Tavik");
    // No thread was started: nothing polls the input, and nothing is left to join.
    const int polls = input.polls;
    onScreen.criticalMessage.join();
    EXPECT_EQ(input.polls, polls);
    EXPECT_FALSE(onScreen.flags.stopRequested);
    EXPECT_FALSE(onScreen.flags.exitRequested);
    // The boxes and the message are shared with other tests, so they are put back here.
    resetSharedState();
}

} // namespace
