#include "tests/options/private_display.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

bool PrivateDisplay::start() {
    int numberPipe[2];
    if (pipe(numberPipe) != 0) {
        return false;
    }
    server = fork();
    if (server == 0) {
        // The server must neither outlive a test that dies nor hold the test's output open, or
        // whoever reads that output waits for ever.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        close(quiet);
        close(numberPipe[0]);
        const std::string fd = std::to_string(numberPipe[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
               "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(numberPipe[1]);
    // Xvfb writes the number it picked once it accepts connections.
    char number[16] = {};
    ssize_t length = server > 0 ? read(numberPipe[0], number, sizeof number - 1) : -1;
    close(numberPipe[0]);
    if (length <= 0) {
        stop();
        return false;
    }
    std::string display(1, ':');
    display.append(std::to_string(std::atoi(number)));
    setenv("DISPLAY", display.c_str(), 1);
    return true;
}

void PrivateDisplay::stop() {
    if (server > 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
    server = -1;
}
