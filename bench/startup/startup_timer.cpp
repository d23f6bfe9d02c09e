// The time from the start of a program to its first presented frame, for the program against
// the bare SDL window, measured in turns so that a change of the machine's speed during the run
// falls on both alike (the order swaps each round: program, bare, bare, program...).
//   tavik_startup_timer ROUNDS PROGRAM BARE_WINDOW
// Each program runs with TAVIK_EXIT_AT_FIRST_FRAME set and is timed from its start to the
// line it writes on stdout once its first frame is presented; its shutdown is not counted.
// Prints the medians, their spreads and the ratio; exits with 1 when a program fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds from the start of `program` to its first line on stdout; negative when it ends
// or fails before it writes one.
double timeToFirstFrame(const char* program) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return -1;
    }
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        setenv("TAVIK_EXIT_AT_FIRST_FRAME", "1", 1);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    char byte;
    const bool said = child > 0 && read(pipeEnds[0], &byte, 1) == 1;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    close(pipeEnds[0]);
    int status = 0;
    if (child > 0) {
        waitpid(child, &status, 0);
    }
    return said && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

struct Spread {
    double median;
    double lowest;
    double highest;
};

Spread spreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    const double median =
        values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {median, values.front(), values.back()};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: %s ROUNDS PROGRAM BARE_WINDOW\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    std::vector<double> times[2];
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            const int which = (turn + round) % 2;
            const double ms = timeToFirstFrame(argv[2 + which]);
            if (ms < 0) {
                std::fprintf(stderr, "%s did not present a frame\n", argv[2 + which]);
                return 1;
            }
            times[which].push_back(ms);
        }
    }
    const Spread program = spreadOf(times[0]);
    const Spread bare = spreadOf(times[1]);
    std::printf("start-up: %.0f ms to the first menu frame (%.0f to %.0f), a bare SDL window "
                "%.0f ms (%.0f to %.0f): %.2fx, medians of %d rounds in turns\n",
                program.median, program.lowest, program.highest, bare.median, bare.lowest,
                bare.highest, program.median / bare.median, rounds);
    return 0;
}
