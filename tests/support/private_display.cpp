#include "tests/support/private_display.h"

#include <X11/Xlib.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr auto startLimit = 10s;

// The descriptor on which the child that becomes Xvfb hands back its display number.
constexpr int numberFd = 3;

// Forks and runs `argv` with its input and output on /dev/null; `keep`, when not -1, becomes
// the child's descriptor `numberFd`. Every other descriptor is closed, so that no helper holds
// the test's output (or anything else of the test's) open and keeps a reader waiting for ever.
// Between fork and exec only calls that are safe in a child of a threaded program.
pid_t launch(const std::vector<const char*>& argv, int keep = -1) {
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child != 0) {
        return child;
    }
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) {
        _exit(127); // the test died before the line above took effect
    }
    if (keep == numberFd) {
        fcntl(keep, F_SETFD, 0);
    } else if (keep != -1 && dup2(keep, numberFd) != numberFd) {
        _exit(127);
    }
    const int quiet = open("/dev/null", O_RDWR);
    if (quiet < 0 || dup2(quiet, STDIN_FILENO) < 0 || dup2(quiet, STDOUT_FILENO) < 0 ||
        dup2(quiet, STDERR_FILENO) < 0) {
        _exit(127);
    }
    close_range(keep != -1 ? numberFd + 1 : numberFd, ~0u, 0);
    execvp(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
}

void end(pid_t& child) {
    if (child > 0) {
        kill(child, SIGTERM); // Xvfb then removes its lock file and socket
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    child = -1;
}

// Xvfb writes the number it picked, and a newline, once it accepts connections; an empty
// result when it ended or said nothing in time.
std::string readDisplayNumber(int fd) {
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + startLimit;
    pollfd readable{fd, POLLIN, 0};
    char c = 0;
    while (c != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0 ||
            read(fd, &c, 1) != 1) {
            return {};
        }
        if (c >= '0' && c <= '9') {
            number += c;
        }
    }
    return number;
}

} // namespace

bool PrivateDisplay::start(WindowManager manager, ScreenSize size) {
    stop();
    int numberPipe[2];
    if (pipe2(numberPipe, O_CLOEXEC) != 0) {
        return false;
    }
    // "3" is numberFd, where launch() puts the pipe. Without a window manager the server has no
    // client between two runs of the program; by default it would then reset, and a program or
    // xdotool connecting during the reset would find no display.
    const std::string screen =
        std::to_string(size.width) + "x" + std::to_string(size.height) + "x24";
    server = launch({"Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                     "-noreset", nullptr},
                    numberPipe[1]);
    close(numberPipe[1]);
    const std::string number = server > 0 ? readDisplayNumber(numberPipe[0]) : std::string();
    close(numberPipe[0]);
    if (number.empty()) {
        stop();
        return false;
    }
    display = ":" + number;
    setenv("DISPLAY", display.c_str(), 1);
    if (manager == WindowManager::openbox) {
        windowManager = launch({"openbox", nullptr});
        if (windowManager < 0 || !waitForWindowManager()) {
            stop();
            return false;
        }
    }
    return true;
}

void PrivateDisplay::stop() {
    end(windowManager);
    end(server);
    display.clear();
}

// A window manager that follows the desktop conventions names its check window on the root
// window once it manages the screen; until then a window would be shown unmanaged.
bool PrivateDisplay::waitForWindowManager() {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) {
        return false;
    }
    bool managed = false;
    const auto deadline = std::chrono::steady_clock::now() + startLimit;
    while (!managed && std::chrono::steady_clock::now() < deadline) {
        if (waitpid(windowManager, nullptr, WNOHANG) == windowManager) {
            windowManager = -1; // it gave up, and is gone
            break;
        }
        const Atom check = XInternAtom(connection, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(connection, DefaultRootWindow(connection), check, 0, 1, False,
                               AnyPropertyType, &type, &format, &items, &after,
                               &value) == Success) {
            managed = type != None && items == 1;
            if (value != nullptr) {
                XFree(value);
            }
        }
        if (!managed) {
            std::this_thread::sleep_for(20ms);
        }
    }
    XCloseDisplay(connection);
    return managed;
}
