// The window's pump: window events become Paint and Destroy, handed out one per call.
#include "platform/window/window.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>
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
    ASSERT_TRUE(createMainWindow(recordMessage, true)) << lastWindowError();
    int width = 0, height = 0;
    SDL_GetWindowSize(mainWindow, &width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    const Uint32 flags = SDL_GetWindowFlags(mainWindow);
    EXPECT_NE(flags & SDL_WINDOW_HIDDEN, 0u);
    EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN, 0u);
    destroyMainWindow();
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
    EXPECT_FALSE(createMainWindow(recordMessage, false));
    EXPECT_STREQ(
        lastWindowError(),
        "No display to show the window on: neither DISPLAY nor WAYLAND_DISPLAY names one.");
    EXPECT_EQ(mainWindow, nullptr);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);

    ScopedVariable asked("SDL_VIDEODRIVER", "offscreen");
    EXPECT_TRUE(createMainWindow(recordMessage, false)) << lastWindowError();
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
    EXPECT_FALSE(createMainWindow(recordMessage, false));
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
