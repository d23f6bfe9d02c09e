// The critical message's thread: its text, its end, the repaint beside it, the shutdown while it
// runs and the lost device. Run under ThreadSanitizer too.
#include "platform/window/window.h"
#include "presentation/critical_message.h"
#include "presentation/display_frame.h"
#include "presentation/overlay.h"
#include "presentation/renderer.h"
#include "presentation/screen.h"
#include "tests/presentation/doubles.h"
#include "tests/presentation/screen_fixture.h"
#include "tests/presentation/text_lines.h"

#include <SDL.h>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr char terminateText[] = "The game has requested to terminate the system.";

class CriticalMessageTest : public ScreenTest {
  protected:
    void TearDown() override {
        input.action = actionSelect;
        input.openGate(); // a round that failed may have left the thread stopped at its poll
        onScreen.criticalMessage.join();
        ScreenTest::TearDown();
    }

    // Pumps the window, as the halted main loop does, until `done` or a few seconds passed.
    static bool pumpUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            dispatchPendingMessages();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    static constexpr int actionSelect = 20;
};

TEST_F(CriticalMessageTest, StaysUpWithItsExitLineUntilAnActionGoesDown) {
    onScreen.machine.keys[3] = 1;
    onScreen.machine.keys[15] = 1;
    showCriticalMessage(terminateText, 128);

    EXPECT_EQ(std::string(onScreen.screen.overlay.messageText),
              std::string(terminateText).append(criticalExitLine));
    EXPECT_EQ(onScreen.screen.overlay.textRecord.flags, 0x84);
    EXPECT_EQ(onScreen.screen.overlay.textRecord.font, onScreen.screen.renderer.fonts[0]);
    for (std::uint8_t key : onScreen.machine.keys) {
        EXPECT_EQ(key, 0);
    }
    const std::uint64_t shown = graphicsFramesShown(onScreen.screen.renderer.device);
    ASSERT_TRUE(
        pumpUntil([&] { return graphicsFramesShown(onScreen.screen.renderer.device) > shown; }));
    EXPECT_EQ(textLines(backBuffer()).size(), 2u);
    EXPECT_FALSE(onScreen.flags.stopRequested);

    input.action = actionSelect;
    ASSERT_TRUE(pumpUntil([] { return onScreen.flags.stopRequested.load(); }));
    EXPECT_TRUE(onScreen.flags.exitRequested);
    onScreen.criticalMessage.join();
}

TEST_F(CriticalMessageTest, EveryActionEndsIt) {
    for (int action : {0, 9, 15, 16, 17, 18, 19, 20, 255}) {
        onScreen.flags.stopRequested = false;
        onScreen.flags.exitRequested = false;
        input.action = -1;
        showCriticalMessage("Fault", 129);
        const int polls = input.polls;
        ASSERT_TRUE(pumpUntil([&] { return input.polls > polls + 2; }));
        EXPECT_FALSE(onScreen.flags.stopRequested) << action;
        input.action = action;
        EXPECT_TRUE(pumpUntil([] { return onScreen.flags.stopRequested.load(); })) << action;
        EXPECT_TRUE(onScreen.flags.exitRequested) << action;
        onScreen.criticalMessage.join();
    }
}

TEST_F(CriticalMessageTest, ActionAlreadyDownEndsItBeforeItIsDrawn) {
    input.action = 4;
    const std::uint64_t shown = graphicsFramesShown(onScreen.screen.renderer.device);
    showCriticalMessage("Fault", 129);
    onScreen.criticalMessage.join();
    EXPECT_TRUE(onScreen.flags.stopRequested);
    EXPECT_TRUE(onScreen.flags.exitRequested);
    EXPECT_EQ(graphicsFramesShown(onScreen.screen.renderer.device), shown);
    EXPECT_TRUE(textLines(backBuffer()).empty());
}

TEST_F(CriticalMessageTest, TooLongTextIsCutButKeepsItsExitLine) {
    std::string text(2000, 'y');
    showCriticalMessage(text.c_str(), 129);
    const std::size_t length = std::strlen(onScreen.screen.overlay.messageText);
    EXPECT_EQ(length, messageTextCapacity - 1);
    EXPECT_EQ(
        std::string(onScreen.screen.overlay.messageText + length - std::strlen(criticalExitLine)),
        criticalExitLine);
}

TEST_F(CriticalMessageTest, NoOtherTextReplacesIt) {
    showCriticalMessage("Fault", 129);
    showMessage(onScreen.screen, "Load rom\nQuit", 8, 1, 0);
    EXPECT_EQ(std::string(onScreen.screen.overlay.messageText),
              std::string("Fault").append(criticalExitLine));
    EXPECT_EQ(onScreen.screen.overlay.textRecord.flags, 0x85);
}

// Every back buffer seen is the repaint's cells or the message's text, never both: the
// device belongs to one frame at a time. Each round stops the thread at its next poll, so the
// repaint is seen by itself, then lets it go and waits until the message is back over the
// repaint, however long either takes on this machine.
TEST_F(CriticalMessageTest, RepaintBesideTheThreadNeverMixesFrames) {
    onScreen.pixelColor = 0xFF0000FF; // blue cells, red text
    std::fill(std::begin(onScreen.machine.display), std::begin(onScreen.machine.display) + 64 * 32,
              1);
    showCriticalMessage(terminateText, 129);

    // What the back buffer shows: 1 the cells, 2 the text, 3 both, 0 neither.
    auto look = [this] {
        auto pixels = backBuffer();
        bool hasCells = at(pixels, 0, 128) == 0xFF0000FF;
        bool hasText = false;
        for (const TextLine& line : textLines(pixels)) {
            hasText = hasText || lineIsInShadesOf(pixels, line, 0x00FF0000);
        }
        return (hasCells ? 1 : 0) + (hasText ? 2 : 0);
    };
    for (int round = 0; round < 10; ++round) {
        const int stopped = input.stopped;
        input.closeGate();
        ASSERT_TRUE(pumpUntil([&] { return input.stopped > stopped; })) << "round " << round;
        renderFrame(onScreen.screen, onScreen.machine, defaultPalette(onScreen.pixelColor),
                    onScreen.surround); // the window's repaint
        EXPECT_EQ(look(), 1) << "round " << round;
        input.openGate();

        int seen = 0;
        ASSERT_TRUE(pumpUntil([&] { return (seen = look()) != 1; })) << "round " << round;
        EXPECT_EQ(seen, 2) << "round " << round;
    }
}

TEST_F(CriticalMessageTest, ShutdownStopsTheThreadBeforeReleasingTheDevice) {
    showCriticalMessage(terminateText, 129);
    const int polls = input.polls;
    ASSERT_TRUE(pumpUntil([&] { return input.polls > polls + 2; }));

    onScreen.criticalMessage.join();
    EXPECT_TRUE(onScreen.flags.exitRequested);
    EXPECT_TRUE(onScreen.flags.stopRequested);
    const int pollsAfterJoin = input.polls;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(input.polls, pollsAfterJoin);

    // Releasing with the thread still running joins it first as well.
    onScreen.flags.stopRequested = false;
    onScreen.flags.exitRequested = false;
    showCriticalMessage(terminateText, 129);
    stopScreen(onScreen.screen, onScreen.criticalMessage);
    EXPECT_EQ(onScreen.screen.renderer.device, nullptr);
    EXPECT_TRUE(onScreen.flags.exitRequested);
    ASSERT_TRUE(startScreen(onScreen.screen, onScreen.flags));
}

// A message still up when its object goes, or when a fresh one is assigned over it, ends as a
// shutdown ends it, whatever the key would have ended: the thread is joined (a joinable
// std::thread destroyed ends the process), the program is asked to end and the overlay is free.
TEST_F(CriticalMessageTest, GoingAwayOrAssignedOverEndsAMessageStillUp) {
    for (const bool assignedOver : {false, true}) {
        SCOPED_TRACE(assignedOver ? "assigned over" : "gone");
        onScreen.flags.stopRequested = false;
        onScreen.flags.exitRequested = false;
        {
            CriticalMessage message;
            message.setMessageEnd(MessageEnd::message);
            showMessage(onScreen.screen, "Fault", 129, 0, 0);
            message.start(onScreen.screen, onScreen.flags, onScreen.machine.keys);
            const int polls = input.polls;
            ASSERT_TRUE(pumpUntil([&] { return input.polls > polls + 2; }));
            if (assignedOver) {
                message = CriticalMessage{};
                EXPECT_FALSE(message.running());
                EXPECT_EQ(message.messageEnd(), MessageEnd::program);
                EXPECT_FALSE(message.dismissed());
            }
        }
        EXPECT_TRUE(onScreen.flags.exitRequested);
        EXPECT_TRUE(onScreen.flags.stopRequested);
        const int pollsAfter = input.polls;
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(input.polls, pollsAfter);
        graphicsClear(onScreen.screen.renderer.device);
        showMessage(onScreen.screen, "Rom loaded", 0, 1, 0);
        EXPECT_STREQ(onScreen.screen.overlay.messageText, "Rom loaded") << "the overlay is still held";
    }
}

TEST_F(CriticalMessageTest, LostDeviceComesBackWhileTheMessageIsUp) {
    showCriticalMessage(terminateText, 129);
    ASSERT_TRUE(pumpUntil([] { return graphicsFramesShown(onScreen.screen.renderer.device) > 0; }));

    hideMainWindow();
    dispatchPendingMessages();
    const std::uint64_t shownWhileHidden = graphicsFramesShown(onScreen.screen.renderer.device);
    const int polls = input.polls;
    ASSERT_TRUE(pumpUntil([&] { return input.polls > polls + 3; }));
    EXPECT_EQ(graphicsFramesShown(onScreen.screen.renderer.device), shownWhileHidden);

    // Shown again, the window's repaint draws the display; the message comes back over it.
    showMainWindow();
    renderFrame(onScreen.screen, onScreen.machine, defaultPalette(onScreen.pixelColor),
                onScreen.surround);
    EXPECT_TRUE(pumpUntil([&] {
        return graphicsFramesShown(onScreen.screen.renderer.device) > shownWhileHidden + 1 &&
               textLines(backBuffer()).size() == 2u;
    }));
    EXPECT_FALSE(onScreen.flags.stopRequested);
}

TEST_F(CriticalMessageTest, LostDeviceAtAPlainTextIsResetUntilItComesBack) {
    // SDL's render device reset: the reset succeeds at once.
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    std::uint64_t shown = graphicsFramesShown(onScreen.screen.renderer.device);
    graphicsClear(onScreen.screen.renderer.device);
    showMessage(onScreen.screen, "Rom loaded", 0, 1, 0);
    EXPECT_EQ(graphicsFramesShown(onScreen.screen.renderer.device), shown);
    graphicsClear(onScreen.screen.renderer.device);
    showMessage(onScreen.screen, "Rom loaded", 0, 1, 0);
    EXPECT_EQ(graphicsFramesShown(onScreen.screen.renderer.device), shown + 1);

    // A hidden window: the reset goes on until the program is asked to end.
    hideMainWindow();
    std::thread quit([] {
        std::this_thread::sleep_for(50ms);
        onScreen.flags.exitRequested = true;
    });
    graphicsClear(onScreen.screen.renderer.device);
    showMessage(onScreen.screen, "Rom loaded", 0, 1, 0);
    quit.join();
    EXPECT_EQ(graphicsFramesShown(onScreen.screen.renderer.device), shown + 1);

    // Shown again, the first text finds the device still lost and brings it back.
    onScreen.flags.exitRequested = false;
    showMainWindow();
    dispatchPendingMessages();
    graphicsClear(onScreen.screen.renderer.device);
    showMessage(onScreen.screen, "Rom loaded", 0, 1, 0);
    EXPECT_EQ(graphicsFramesShown(onScreen.screen.renderer.device), shown + 1);
    graphicsClear(onScreen.screen.renderer.device);
    showMessage(onScreen.screen, "Rom loaded", 0, 1, 0);
    EXPECT_EQ(graphicsFramesShown(onScreen.screen.renderer.device), shown + 2);
}

} // namespace
