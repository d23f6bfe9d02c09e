/*
 * Gives each test a temporary settings home, and child processes for what the test's own process
 * cannot show: work done as an unprivileged user, or a save cut short by SIGKILL. The children are
 * forks, so they inherit XDG_CONFIG_HOME from SetUp. They leave through _exit, which keeps them
 * from running the test program's exit handlers or flushing its copied output buffers.
 */
#include "tests/support/config_home.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

void ConfigHomeTest::SetUp() {
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array.
    char pattern[] = "/tmp/tavik-options-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
}

void ConfigHomeTest::TearDown() {
    std::error_code ignored;
    // A test may have taken rights away. The iterator enters a folder only when it advances, so
    // giving the owner's rights back in the body lets it go down into a locked one, and remove_all
    // can then empty it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ignored)) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(root, ignored);
    unsetenv("XDG_CONFIG_HOME");
}

void ConfigHomeTest::writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string ConfigHomeTest::readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

pid_t ConfigHomeTest::startChild(const std::function<int()>& body, bool asNobody) {
    pid_t child = fork();
    if (child != 0) {
        return child;
    }
    if (asNobody && geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        // The group has to change first: once setuid has given up root, setgid would be refused.
        if (nobody == nullptr || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) {
            _exit(3);
        }
    }
    _exit(body());
}

int ConfigHomeTest::waitChild(pid_t child) {
    int status = 0;
    // A negative number is caught before waitpid, for which -1 means whichever child ends first. A
    // child ended by a signal also gives -1.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

std::set<std::string> ConfigHomeTest::namesLeftByKilledSaves(
    const std::string& folder, const std::function<void(int)>& save, int trials,
    const std::function<bool(const std::string&)>& expected, const std::function<void()>& check) {
    // The fixed seed repeats the same delays, 0 to 3000 microseconds, in every run; where a kill
    // lands in a save still varies.
    std::mt19937 random(20270104);
    std::uniform_int_distribution<int> delay(0, 3000);
    std::set<std::string> left;
    for (int trial = 0; trial < trials; ++trial) {
        int ready[2];
        if (pipe(ready) != 0) {
            ADD_FAILURE() << "no pipe";
            return left;
        }
        const pid_t child = fork();
        if (child < 0) {
            // Never a kill of -1, which would reach every process of this user.
            ADD_FAILURE() << "no child could be started";
            close(ready[0]);
            close(ready[1]);
            return left;
        }
        if (child == 0) {
            close(ready[0]);
            for (int n = 0;; ++n) {
                save(n);
                if (n == 0 && write(ready[1], "x", 1) != 1) {
                    _exit(1);
                }
            }
        }
        // The parent must drop its own writing end, or the read below would never see the end of
        // the pipe when the child dies before its first save.
        close(ready[1]);
        char signal = 0;
        const bool started = read(ready[0], &signal, 1) == 1;
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        // Once the child is reaped it can no longer change the folder, so the listing and `check`
        // see a settled state.
        waitpid(child, &status, 0);
        EXPECT_TRUE(started) << "the child never finished a save";
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename();
            if (!expected(name)) {
                left.insert(name);
            }
        }
        check();
    }
    return left;
}
