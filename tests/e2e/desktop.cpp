#include "tests/e2e/desktop.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Starts `arguments`; the output of the helpers (not of the program under test) is dropped.
pid_t spawn(const std::vector<std::string>& arguments, bool quiet) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void stop(pid_t pid, int signal = SIGKILL) {
    if (pid > 0) {
        kill(pid, signal);
        waitpid(pid, nullptr, 0);
    }
}

bool waitUntil(const std::function<bool()>& done, milliseconds limit) {
    const Clock::time_point end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(milliseconds(50));
    }
    return true;
}

std::string quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) {
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return result + "'";
}

} // namespace

std::string runCommand(const std::string& command) {
    std::string output;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t read;
        while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            output.append(buffer, read);
        }
        pclose(pipe);
    }
    return output;
}

Rgb Screenshot::at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

int Screenshot::count(Rgb color, int top, int bottom) const {
    bottom = bottom < 0 ? height : bottom;
    int found = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < width; ++x) {
            found += at(x, y) == color;
        }
    }
    return found;
}

double Screenshot::meanRow(Rgb color) const {
    double sum = 0;
    int found = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (at(x, y) == color) {
                sum += y;
                ++found;
            }
        }
    }
    return found == 0 ? -1 : sum / found;
}

std::pair<int, int> Screenshot::litRows() const {
    std::pair<int, int> rows{-1, -1};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!(at(x, y) == Rgb{0, 0, 0})) {
                rows.first = rows.first < 0 ? y : rows.first;
                rows.second = y;
                break;
            }
        }
    }
    return rows;
}

Desktop::Desktop() {
    // Xvfb picks a free display number itself and writes it on a pipe once it accepts
    // connections, so that test programs running side by side never share a display.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string fd = std::to_string(pipeEnds[1]);
    const char* argv[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen", "0",
                          "1024x768x24", "-nolisten",  "tcp",      nullptr};
    pid_t server = -1;
    if (posix_spawnp(&server, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0) {
        server = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string number;
    pollfd readable{pipeEnds[0], POLLIN, 0};
    char c;
    while (server > 0 && ::poll(&readable, 1, 10000) > 0 && read(pipeEnds[0], &c, 1) == 1 &&
           c != '\n') {
        number += c;
    }
    close(pipeEnds[0]);
    if (number.empty()) {
        stop(server);
        return;
    }
    xvfb = server;
    name = ":" + number;
    setenv("DISPLAY", name.c_str(), 1);
    openbox = spawn({"openbox"}, true);
    const bool managed = waitUntil(
        [] {
            return runCommand("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null")
                       .find("window id") != std::string::npos;
        },
        milliseconds(10000));
    if (!managed) {
        stop(openbox);
        stop(xvfb, SIGTERM);
        xvfb = -1;
    }
}

Desktop::~Desktop() {
    stop(openbox);
    stop(xvfb, SIGTERM); // so that it takes its lock file and socket with it
}

Screenshot Desktop::screenshot() const {
    Screenshot shot;
    const std::string ppm = runCommand("import -window root -depth 8 ppm:- 2>/dev/null");
    std::istringstream in(ppm);
    std::string magic;
    int maximum = 0;
    in >> magic >> shot.width >> shot.height >> maximum;
    in.get();
    if (magic != "P6" || maximum != 255 || shot.width <= 0 || shot.height <= 0) {
        return {};
    }
    shot.rgb.resize(static_cast<std::size_t>(shot.width) * shot.height * 3);
    in.read(reinterpret_cast<char*>(shot.rgb.data()),
            static_cast<std::streamsize>(shot.rgb.size()));
    if (in.gcount() != static_cast<std::streamsize>(shot.rgb.size())) {
        return {};
    }
    return shot;
}

bool Desktop::waitForScreen(const std::function<bool(const Screenshot&)>& done,
                            milliseconds limit) const {
    return waitUntil(
        [&] {
            const Screenshot shot = screenshot();
            return shot.width > 0 && done(shot);
        },
        limit);
}

std::string Desktop::findWindow(const std::string& title) const {
    std::string id = runCommand("xdotool search --onlyvisible --name " + quoted("^" + title + "$") +
                                " 2>/dev/null | head -n 1");
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) {
        id.pop_back();
    }
    return id;
}

bool Desktop::waitForWindow(const std::string& title, milliseconds limit) const {
    return waitUntil([&] { return !findWindow(title).empty(); }, limit);
}

bool Desktop::waitForNoWindow(const std::string& title, milliseconds limit) const {
    return waitUntil([&] { return findWindow(title).empty(); }, limit);
}

std::vector<int> Desktop::geometry(const std::string& window) const {
    std::istringstream in(runCommand("xwininfo -id " + window + " 2>/dev/null"));
    std::vector<int> values(4, 0);
    std::string line;
    const char* labels[] = {
        "Absolute upper-left X:", "Absolute upper-left Y:", "Width:", "Height:"};
    while (std::getline(in, line)) {
        for (int i = 0; i < 4; ++i) {
            const std::size_t at = line.find(labels[i]);
            if (at != std::string::npos) {
                values[i] = std::atoi(line.c_str() + at + std::string(labels[i]).size());
            }
        }
    }
    return values;
}

void Desktop::key(const std::string& keys) const {
    runCommand("xdotool key --delay 60 " + keys);
}

void Desktop::type(const std::string& text) const {
    runCommand("xdotool type --delay 20 " + quoted(text));
}

void Desktop::click(const std::string& window, int x, int y) const {
    runCommand("xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
               std::to_string(y) + " click 1");
}

Program::Program(const std::vector<std::string>& arguments) {
    pid = spawn(arguments, false);
}

Program::~Program() {
    stop(pid);
}

int Program::waitForExit(milliseconds limit) {
    int status = 0;
    pid_t ended = 0;
    waitUntil([&] { return (ended = waitpid(pid, &status, WNOHANG)) != 0; }, limit);
    if (ended != pid) {
        stop(pid);
        pid = -1;
        return -1;
    }
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
