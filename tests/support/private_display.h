#pragma once

#include <string>
#include <sys/types.h>

// An Xvfb server (1024 x 768 unless told) on a display number that it picks itself among the free
// ones, so that test programs running side by side never share one; with openbox on it for tests
// that need a window taken to full screen (and given the keyboard focus) as a desktop does.
// The servers die with the thread that started them, and write nothing to the test's output.
class PrivateDisplay {
  public:
    enum class WindowManager { none, openbox };
    struct ScreenSize {
        int width;
        int height;
    };

    PrivateDisplay() = default;
    ~PrivateDisplay() { stop(); }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // Starts the server, and the window manager when asked, waits until the server accepts
    // connections and the window manager has taken over the screen, then sets DISPLAY to it.
    // False, with nothing left running, when either could not be started.
    bool start(WindowManager manager = WindowManager::none, ScreenSize size = {1024, 768});
    // Stops both and waits for them; DISPLAY is left as it is.
    void stop();

    // ":N" while running, else empty.
    const std::string& name() const { return display; }

  private:
    bool waitForWindowManager();

    pid_t server = -1;
    pid_t windowManager = -1;
    std::string display;
};
