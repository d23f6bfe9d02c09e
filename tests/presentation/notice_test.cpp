// The notice over the rom's display: how long it stays, how it is wrapped inside the picture,
// and how it goes.
#include "presentation/display_frame.h"
#include "presentation/notice.h"
#include "presentation/renderer.h"
#include "tests/presentation/screen_fixture.h"
#include "tests/presentation/text_lines.h"

#include <chrono>
#include <string>

namespace {

using std::chrono::milliseconds;

class NoticeTest : public ScreenTest {
  protected:
    void TearDown() override {
        onScreen.surround.notice.show(onScreen.screen.renderer, "", {}, NoticeClock::now());
        ScreenTest::TearDown();
    }
};

TEST(NoticeTimeTest, ALongerTextStaysLongerAndNeverLessThanAsked) {
    const struct {
        std::size_t length;
        milliseconds least;
        milliseconds stays;
    } cases[] = {
        {0, milliseconds(0), milliseconds(1000)},     // a moment to see it
        {20, milliseconds(0), milliseconds(2000)},    // "State saved in slot 1."
        {100, milliseconds(700), milliseconds(6000)}, // a refused state's reason
        {10, milliseconds(3000), milliseconds(3000)}, // the caller's least time holds
    };
    for (const auto& c : cases) {
        EXPECT_EQ(noticeTime(c.length, c.least), c.stays) << c.length << " characters";
    }
}

TEST_F(NoticeTest, ItEndsOnceWhenItsTimeHasPassed) {
    const NoticeClock::time_point start = NoticeClock::now();
    const std::string text = "State saved in slot 1.";
    onScreen.surround.notice.show(onScreen.screen.renderer, text, milliseconds(700), start);
    const milliseconds stays = noticeTime(text.size(), milliseconds(700));
    EXPECT_FALSE(onScreen.surround.notice.ended(start + stays - milliseconds(1)));
    EXPECT_EQ(onScreen.surround.notice.text(), text);
    EXPECT_TRUE(onScreen.surround.notice.ended(start + stays));
    EXPECT_EQ(onScreen.surround.notice.text(), "");
    EXPECT_FALSE(onScreen.surround.notice.ended(start + stays + milliseconds(1))) << "ended twice";
}

TEST_F(NoticeTest, ANewerNoticeReplacesTheOneUpWithItsOwnTime) {
    const NoticeClock::time_point start = NoticeClock::now();
    onScreen.surround.notice.show(onScreen.screen.renderer,
                                  "A long text that would stay for a good while on the screen", {},
                                  start);
    onScreen.surround.notice.show(onScreen.screen.renderer, "Sound on", {},
                                  start + milliseconds(100));
    EXPECT_EQ(onScreen.surround.notice.text(), "Sound on");
    EXPECT_TRUE(onScreen.surround.notice.ended(start + milliseconds(100) + noticeTime(8, {})));
}

// A reason longer than the screen is wide wraps onto lines that all lie inside the picture, and
// each frame of the display carries it over the cells until it ends.
TEST_F(NoticeTest, ALongNoticeIsWrappedInsideThePictureOverTheDisplay) {
    onScreen.machine.display[0] = 1;
    const std::string reason = "The state of slot 1 was refused: save state damaged: its checksum "
                               "does not match what it holds, so it was not loaded.";
    const NoticeClock::time_point start = NoticeClock::now();
    onScreen.surround.notice.show(onScreen.screen.renderer, reason, {}, start);
    renderFrame(onScreen.screen, onScreen.machine, defaultPalette(red), onScreen.surround);
    auto pixels = backBuffer();
    EXPECT_EQ(at(pixels, 2, 130), red) << "the display is drawn under the notice";
    // The lit cell is no text line.
    for (int y = 128; y < 144; ++y) {
        for (int x = 0; x < 16; ++x) {
            pixels[y * backBufferWidth + x] = 0;
        }
    }
    const std::vector<TextLine> lines = textLines(pixels);
    ASSERT_GE(lines.size(), 2u) << "not wrapped";
    for (const TextLine& line : lines) {
        EXPECT_GT(line.left, 0);
        EXPECT_LT(line.right, backBufferWidth - 1);
    }

    ASSERT_TRUE(onScreen.surround.notice.ended(start + noticeTime(reason.size(), {})));
    renderFrame(onScreen.screen, onScreen.machine, defaultPalette(red), onScreen.surround);
    EXPECT_EQ(colorsIn(backBuffer(), 16, 0, 1024, 768),
              (std::vector<std::uint32_t>{black, defaultBackgroundColor}))
        << "the notice stays after its end";
}

} // namespace
