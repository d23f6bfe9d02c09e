// The window's pump: window events become Paint and Destroy, handed out one per call.
#include "platform/window/window.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<WindowMessage> handled;
void recordMessage(WindowMessage message) {
    handled.push_back(message);
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        handled.clear();
        ASSERT_TRUE(createMainWindow(recordMessage, false)) << lastWindowError();
        dispatchPendingMessages();
        handled.clear();
    }
    void TearDown() override { destroyMainWindow(); }

    static void pushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(mainWindow);
        e.window.event = event;
        SDL_PushEvent(&e);
    }

    // Calls peekMessage until it gives a message, as the main loop does, at most `calls` times.
    static int callsUntilMessage(WindowMessage* message, int calls) {
        for (int i = 1; i <= calls; ++i) {
            if (peekMessage(message)) {
                return i;
            }
        }
        return 0;
    }
};

TEST_F(WindowTest, CreatedHiddenWithItsTitleAndSize) {
    int width = 0, height = 0;
    SDL_GetWindowSize(mainWindow, &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 500);
    EXPECT_STREQ(SDL_GetWindowTitle(mainWindow), "Tavik");
    EXPECT_NE(SDL_GetWindowFlags(mainWindow) & SDL_WINDOW_HIDDEN, 0u);
    EXPECT_FALSE(mainWindowIsWindowed());
}

TEST_F(WindowTest, WindowEventsBecomeMessagesOnePerCall) {
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED); // a second repaint while one waits is the same
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    SDL_PushEvent(&key);

    WindowMessage message;
    ASSERT_GT(callsUntilMessage(&message, 1'000'000), 0);
    EXPECT_EQ(message, WindowMessage::Paint);
    ASSERT_TRUE(peekMessage(&message));
    EXPECT_EQ(message, WindowMessage::Destroy);
    EXPECT_FALSE(peekMessage(&message));
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

int pumps = 0;
TEST_F(WindowTest, PumpsAtMostOncePerIntervalHoweverOftenItIsCalled) {
    pumps = 0;
    setPumpHook([] { ++pumps; });
    WindowMessage message;
    const Uint64 start = SDL_GetTicks64();
    for (int i = 0; i < 2'000'000; ++i) {
        peekMessage(&message);
    }
    const Uint64 elapsedMs = SDL_GetTicks64() - start;
    setPumpHook(nullptr);
    EXPECT_GE(pumps, 1);
    EXPECT_LE(pumps, static_cast<int>(elapsedMs / 2 + 2)) << elapsedMs << " ms";

    // A message pushed after a pump is still heard by a loop that calls rarely.
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    SDL_Delay(10);
    EXPECT_TRUE(peekMessage(&message));
    EXPECT_EQ(message, WindowMessage::Paint);
}

TEST_F(WindowTest, QuitDestroysAndPendingMessagesAreDispatched) {
    pushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(dispatchPendingMessages());
    EXPECT_EQ(handled, (std::vector<WindowMessage>{WindowMessage::Paint, WindowMessage::Destroy}));
}

int hookCalls = 0;
TEST_F(WindowTest, PumpHookRunsAtEveryPump) {
    hookCalls = 0;
    setPumpHook([] { ++hookCalls; });
    EXPECT_TRUE(dispatchPendingMessages());
    EXPECT_TRUE(dispatchPendingMessages());
    setPumpHook(nullptr);
    dispatchPendingMessages();
    EXPECT_EQ(hookCalls, 2);
}

// SDL falls back to its off-screen driver when there is no display at all; the program must
// then say so rather than run unseen. Asked for by name, the driver is the caller's choice.
TEST(WindowWithoutDisplay, OffScreenDriverIsRefusedUnlessAskedForByName) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = asked != nullptr ? asked : "";
    unsetenv("SDL_VIDEODRIVER");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    EXPECT_FALSE(createMainWindow(recordMessage, false));
    EXPECT_NE(std::string(lastWindowError()).find("No display"), std::string::npos);
    EXPECT_EQ(mainWindow, nullptr);

    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_TRUE(createMainWindow(recordMessage, false)) << lastWindowError();
    destroyMainWindow();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (asked != nullptr) {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
}

} // namespace
