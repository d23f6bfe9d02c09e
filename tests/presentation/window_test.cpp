// The window's pump: window events become Paint and Destroy, handed out one per call.
#include "platform/window/window.h"

#include <SDL.h>
#include <chrono>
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
    static void pushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(mainWindow);
        e.window.event = event;
        SDL_PushEvent(&e);
    }

    void TearDown() override {
        setPumpHook(nullptr);
        destroyMainWindow();
    }
};

int pumps = 0;
void countPump() {
    ++pumps;
}

// The test ends the pump intervals itself, so no call finds a pump due unless the test made it
// so, however fast or slow the machine runs the calls.
TEST_F(WindowTest, WindowEventsBecomeMessagesOnePerCall) {
    usePumpTicks(true);
    WindowMessage message;
    while (peekMessage(&message)) {
    }
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED); // a second repaint while one waits is the same
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    SDL_PushEvent(&key);

    EXPECT_FALSE(peekMessage(&message)); // no pump is due yet
    endPumpInterval();
    ASSERT_TRUE(peekMessage(&message));
    EXPECT_EQ(message, WindowMessage::Paint);
    ASSERT_TRUE(peekMessage(&message));
    EXPECT_EQ(message, WindowMessage::Destroy);
    EXPECT_FALSE(peekMessage(&message));
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

TEST_F(WindowTest, PumpsAtMostOncePerIntervalHoweverOftenItIsCalled) {
    usePumpTicks(true);
    pumps = 0;
    setPumpHook(countPump);
    WindowMessage message;
    for (int interval = 1; interval <= 4; ++interval) {
        endPumpInterval();
        for (int i = 0; i < 100'000; ++i) {
            peekMessage(&message);
        }
        EXPECT_EQ(pumps, interval);
    }

    // A message pushed after a pump is heard at the end of the next interval.
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    EXPECT_FALSE(peekMessage(&message));
    endPumpInterval();
    EXPECT_TRUE(peekMessage(&message));
    EXPECT_EQ(message, WindowMessage::Paint);
}

// SDL's own timer ends the intervals when the caller keeps no clock: a loop that calls
// rarely still hears a message pushed after a pump.
TEST_F(WindowTest, SdlTimerEndsTheIntervals) {
    pumps = 0;
    setPumpHook(countPump);
    WindowMessage message;
    while (peekMessage(&message)) {
    }
    const int pumpsBefore = pumps;
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    const Uint64 deadline = SDL_GetTicks64() + 10'000;
    bool heard = false;
    while (!heard && SDL_GetTicks64() < deadline) {
        heard = peekMessage(&message);
        SDL_Delay(1);
    }
    ASSERT_TRUE(heard);
    EXPECT_EQ(message, WindowMessage::Paint);
    EXPECT_GT(pumps, pumpsBefore);
}

// Waiting for events ends at once when an event or a message is waiting (a wait that did not
// would hold the test for an hour), and the next call pumps although no interval has ended.
TEST_F(WindowTest, WaitForEventsWakesOnAnEventAndPumpsNext) {
    usePumpTicks(true);
    WindowMessage message;
    while (peekMessage(&message)) {
    }
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    waitForEvents(std::chrono::hours(1));
    ASSERT_TRUE(peekMessage(&message));
    EXPECT_EQ(message, WindowMessage::Paint);

    waitForEvents(std::chrono::hours(1)); // SDL's queue is empty; the Destroy is waiting
    ASSERT_TRUE(peekMessage(&message));
    EXPECT_EQ(message, WindowMessage::Destroy);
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
