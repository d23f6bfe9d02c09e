/*
 * Runs programs on an X display and watches them through command-line tools: xdotool sends input
 * and finds windows, xwininfo reports on them, and import takes the picture that is parsed into a
 * Screenshot. Changes are found by polling: the waiting methods hand a condition to waitUntil,
 * which repeats it until it holds or the limit passes. useFreshUser changes the test process's own
 * environment, which started programs inherit, so it has to run before a Program is constructed. A
 * Program owns its process and kills the whole group when destroyed.
 */
#include "tests/e2e/desktop.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Starts `arguments` with the test's own output, so that what the program says is seen, in a
// process group of its own.
pid_t spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // The pointers borrow from `arguments`, which outlives the spawn call.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's own pid the group id, which is why kill can signal -pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawnattr_destroy(&attributes);
    return pid;
}

// SIGTERM would become a quit event that a modal dialog never reads. The whole group goes:
// SDL shows its message boxes on X11 from a child process of the program.
void kill(pid_t pid) {
    // -1 marks a failed start or a process already reaped. Negated it would address process 1, and
    // 0 would address the test's own group.
    if (pid > 0) {
        ::kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

// The condition is tested before the clock, so it runs at least once even with a limit of zero. A
// slow check is not interrupted, so the wait can overrun the limit.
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

// Within single quotes the shell takes everything literally except the quote itself, which has to
// close the string, stand escaped and open it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) {
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return result + "'";
}

// A window id as xdotool prints it, without the line's end.
std::string withoutTrailingSpace(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

} // namespace

// Must be called while a test is running, since the folder takes its name. The pid keeps test
// processes running side by side apart.
std::filesystem::path useFreshUser(const std::string& kind) {
    std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    // Parameterised tests carry a '/' in their names, which a folder's name cannot.
    std::replace(test.begin(), test.end(), '/', '-');
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() /
        ("tavik-" + kind + "-" + std::to_string(getpid()) + "-" + test);
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    // Settings stay in memory instead of the user's store, GTK leaves the accessibility bus alone,
    // and messages are not translated.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("LC_ALL", "C", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string options = asan != nullptr ? asan : "";
    // Options already set are kept, and the search stops the suffix from piling up when several
    // tests share one process.
    if (options.find("detect_leaks=0") == std::string::npos) {
        setenv("ASAN_OPTIONS", (options + ":detect_leaks=0").c_str(), 1);
    }
    return home;
}

// Returns standard output only. A command that fails silently gives an empty string, which callers
// take as "not found". pclose waits for the command to end, so input has been sent when key or
// click returns.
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

bool menuShown(const Screenshot& shot) {
    return shot.count(menuGreen) > 300 && shot.count(textRed) > 1000;
}

// Counts entries from 0, with -1 for no menu. Past that check there are green and lit pixels, so
// neither search below comes back with -1.
int highlightedEntry(const Screenshot& shot) {
    constexpr int menuEntries = 6;
    if (!menuShown(shot)) {
        return -1;
    }
    // Where the green text sits within the six lines.
    const auto [top, bottom] = shot.litRows();
    // Both rows are inclusive, hence the + 1. Lit rows 100 to 219 give a line height of 20, and a
    // green mean of 150 gives 50 / 20 = 2.5, entry 2.
    const double lineHeight = (bottom - top + 1) / static_cast<double>(menuEntries);
    return static_cast<int>((shot.meanRow(menuGreen) - top) / lineHeight);
}

Rgb Screenshot::at(int x, int y) const {
    // Rows lie one after another, three bytes a pixel: at width 640, (2, 1) starts at byte 1926.
    // Nothing checks the range, so callers stay within width and height.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

int Screenshot::count(Rgb color, int top, int bottom) const {
    // `bottom` is exclusive, and a negative one means down to the last row.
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
                // The first lit row is kept while the last is overwritten on each hit. An
                // all-black picture leaves both at -1.
                rows.first = rows.first < 0 ? y : rows.first;
                rows.second = y;
                break;
            }
        }
    }
    return rows;
}

Screenshot Desktop::screenshot() const {
    Screenshot shot;
    const std::string ppm = runCommand("import -window root -depth 8 ppm:- 2>/dev/null");
    std::istringstream in(ppm);
    std::string magic;
    int maximum = 0;
    in >> magic >> shot.width >> shot.height >> maximum;
    // Exactly one whitespace byte parts the header from the pixels. Skipping more could swallow
    // pixel bytes that happen to equal a space or newline.
    in.get();
    if (magic != "P6" || maximum != 255 || shot.width <= 0 || shot.height <= 0) {
        return {};
    }
    shot.rgb.resize(static_cast<std::size_t>(shot.width) * shot.height * 3);
    in.read(reinterpret_cast<char*>(shot.rgb.data()),
            static_cast<std::streamsize>(shot.rgb.size()));
    // A picture cut short would otherwise pass with its missing pixels black.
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
            // Failed captures count as "not yet", so `done` sees complete pictures only.
            return shot.width > 0 && done(shot);
        },
        limit);
}

// xdotool reads the name as a regular expression, and the anchors make it match the whole title.
// Of several matches the first is returned, and none gives an empty string.
std::string Desktop::findWindow(const std::string& title) const {
    return withoutTrailingSpace(runCommand("xdotool search --onlyvisible --name " +
                                           quoted("^" + title + "$") + " 2>/dev/null | head -n 1"));
}

int Desktop::countWindows(const std::string& title) const {
    const std::string ids = runCommand("xdotool search --onlyvisible --name " +
                                       quoted("^" + title + "$") + " 2>/dev/null");
    int count = 0;
    for (char c : ids) {
        // xdotool prints one id per line.
        count += c == '\n';
    }
    return count;
}

bool Desktop::waitForWindow(const std::string& title, milliseconds limit) const {
    return waitUntil([&] { return !findWindow(title).empty(); }, limit);
}

bool Desktop::waitForNoWindow(const std::string& title, milliseconds limit) const {
    return waitUntil([&] { return findWindow(title).empty(); }, limit);
}

// Returns x, y, width and height in that order. A value whose label is not found stays 0.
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

// `keys` reaches the shell unquoted, so names parted by spaces are pressed one after another.
void Desktop::key(const std::string& keys) const {
    runCommand("xdotool key --delay 60 " + keys);
}

void Desktop::press(const std::string& key, milliseconds held) const {
    // xdotool sleeps in seconds, so 250 ms becomes 0.250000, and the call lasts as long as the key
    // is held.
    runCommand("xdotool keydown " + key + " sleep " + std::to_string(held.count() / 1000.0) +
               " keyup " + key);
}

void Desktop::type(const std::string& text) const {
    runCommand("xdotool type --delay 20 " + quoted(text));
}

void Desktop::click(const std::string& window, int x, int y, int times) const {
    // The position is relative to the window, and the final 1 is the left button.
    runCommand("xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
               std::to_string(y) + " click --repeat " + std::to_string(times) + " --delay 80 1");
}

bool Desktop::waitForFocus(const std::string& window, milliseconds limit) const {
    // GTK may keep the focus on a child window of its own (with a window manager it does).
    const auto focusWithin = [&] {
        const std::string focused =
            withoutTrailingSpace(runCommand("xdotool getwindowfocus -f 2>/dev/null"));
        if (focused.empty() || focused == window) {
            return !focused.empty();
        }
        char hex[32];
        // xdotool prints ids in decimal but xwininfo lists them in hex: 4194305 is looked for as
        // 0x400001. The trailing space keeps it from matching a longer id that begins the same
        // way.
        std::snprintf(hex, sizeof hex, "0x%lx ", std::stoul(focused));
        return runCommand("xwininfo -tree -id " + window + " 2>/dev/null").find(hex) !=
               std::string::npos;
    };
    return waitUntil(focusWithin, limit);
}

Program::Program(const std::vector<std::string>& arguments) {
    pid = spawn(arguments);
}

Program::~Program() {
    kill(pid);
}

// Returns the exit code, or -1 if the program was ended by a signal or had to be killed at the
// limit.
int Program::waitForExit(milliseconds limit) {
    int status = 0;
    pid_t ended = 0;
    // With WNOHANG, waitpid gives 0 while the program still runs, so any other result ends the
    // polling.
    waitUntil([&] { return (ended = waitpid(pid, &status, WNOHANG)) != 0; }, limit);
    if (ended != pid) {
        kill(pid);
        pid = -1;
        return -1;
    }
    // The process is reaped and the system may reuse its pid, so the destructor must not signal
    // it.
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
