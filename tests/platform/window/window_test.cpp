// The window's pump: window events become Paint and Destroy, handed out one per call.
#include "platform/window/window.h"

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The messages go to the list the window was created with.
std::vector<WindowMessage> handled;
void recordMessage(WindowMessage message, void* context) {
    static_cast<std::vector<WindowMessage>*>(context)->push_back(message);
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        handled.clear();
        ASSERT_TRUE(createMainWindow(recordMessage, &handled, false)) << lastWindowError();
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

// Made in its final mode while hidden, so that it is never shown at another size first.
TEST_F(WindowTest, CreatedHiddenFullScreenAtTheDisplaysSize) {
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    int width = 0, height = 0;
    SDL_GetWindowSize(mainWindow, &width, &height);
    EXPECT_EQ(width, display.w);
    EXPECT_EQ(height, display.h);
    EXPECT_STREQ(SDL_GetWindowTitle(mainWindow), "Tavik");
    const Uint32 flags = SDL_GetWindowFlags(mainWindow);
    EXPECT_NE(flags & SDL_WINDOW_HIDDEN, 0u);
    EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP});
}

TEST(WindowedWindow, CreatedHiddenAtThePicturesSizeAndNotFullScreen) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_TRUE(createMainWindow(recordMessage, &handled, true)) << lastWindowError();
    int width = 0, height = 0;
    SDL_GetWindowSize(mainWindow, &width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    const Uint32 flags = SDL_GetWindowFlags(mainWindow);
    EXPECT_NE(flags & SDL_WINDOW_HIDDEN, 0u);
    EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN, 0u);
    destroyMainWindow();
}

int pumps = 0;
void countPump(void*) {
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

TEST_F(WindowTest, PumpHookRunsAtEveryPumpWithItsContext) {
    int hookCalls = 0;
    setPumpHook([](void* calls) { ++*static_cast<int*>(calls); }, &hookCalls);
    EXPECT_TRUE(dispatchPendingMessages());
    EXPECT_TRUE(dispatchPendingMessages());
    setPumpHook(nullptr);
    dispatchPendingMessages();
    EXPECT_EQ(hookCalls, 2);
}

// Sets or clears an environment variable for the life of the object.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name(name) {
        const char* old = std::getenv(name);
        if (old != nullptr) {
            saved = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (saved) {
            setenv(name, saved->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name;
    std::optional<std::string> saved;
};

// An X display number that no server listens on.
std::string unreachableDisplay() {
    int number = 93;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
        ++number;
    }
    return ":" + std::to_string(number);
}

// SDL falls back to its off-screen driver when it reaches no display; the program must then
// say why rather than run unseen. Asked for by name, the driver is the caller's choice.
TEST(WindowWithoutDisplay, OffScreenDriverIsRefusedUnlessAskedForByName) {
    ScopedVariable driver("SDL_VIDEODRIVER", nullptr);
    ScopedVariable x11("DISPLAY", nullptr);
    ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    EXPECT_FALSE(createMainWindow(recordMessage, &handled, false));
    EXPECT_STREQ(
        lastWindowError(),
        "No display to show the window on: neither DISPLAY nor WAYLAND_DISPLAY names one.");
    EXPECT_EQ(mainWindow, nullptr);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);

    ScopedVariable asked("SDL_VIDEODRIVER", "offscreen");
    EXPECT_TRUE(createMainWindow(recordMessage, &handled, false)) << lastWindowError();
    destroyMainWindow();
}

struct NamedDisplays {
    const char* name;
    std::string x11;     // DISPLAY, empty for unset
    std::string wayland; // WAYLAND_DISPLAY, empty for unset
    std::string reason;
};

void PrintTo(const NamedDisplays& displays, std::ostream* out) {
    *out << displays.name;
}

class UnreachableDisplay : public testing::TestWithParam<NamedDisplays> {};

// A display that is named but cannot be reached is named in the reason, not taken for none.
TEST_P(UnreachableDisplay, IsNamedInTheReason) {
    const NamedDisplays& displays = GetParam();
    ScopedVariable driver("SDL_VIDEODRIVER", nullptr);
    ScopedVariable x11("DISPLAY", displays.x11.empty() ? nullptr : displays.x11.c_str());
    ScopedVariable wayland("WAYLAND_DISPLAY",
                           displays.wayland.empty() ? nullptr : displays.wayland.c_str());
    ScopedVariable runtime("XDG_RUNTIME_DIR", std::filesystem::temp_directory_path().c_str());
    // The drivers a desktop offers, then the fallback SDL takes when neither answers.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland,offscreen");
    EXPECT_FALSE(createMainWindow(recordMessage, &handled, false));
    EXPECT_EQ(lastWindowError(), displays.reason);
    EXPECT_EQ(mainWindow, nullptr);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

const std::string noX11 = unreachableDisplay();
const std::string noWayland = "tavik-test-no-wayland-" + std::to_string(getpid());

INSTANTIATE_TEST_SUITE_P(
    Displays, UnreachableDisplay,
    testing::Values(NamedDisplays{"X11", noX11, "", "Cannot open display " + noX11 + "."},
                    NamedDisplays{"Wayland", "", noWayland,
                                  "Cannot connect to the Wayland display " + noWayland + "."},
                    NamedDisplays{"Both", noX11, noWayland,
                                  "Cannot open display " + noX11 +
                                      ". Cannot connect to the Wayland display " + noWayland +
                                      "."}),
    [](const testing::TestParamInfo<NamedDisplays>& info) { return info.param.name; });

} // namespace
