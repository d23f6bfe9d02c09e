// The time from the start of a program to its first presented frame, and the private dirty
// memory it holds then, for the program against the bare SDL window, measured in turns so that
// a change of the machine's speed during the run falls on both alike (the order swaps each
// round: program, bare, bare, program...).
//   tavik_startup_timer ROUNDS PROGRAM BARE_WINDOW
// Each program runs with TAVIK_EXIT_AT_FIRST_FRAME set and is timed from its start to the
// line it writes on stdout once its first frame is presented; its memory is read then, while it
// waits for its standard input to end; its shutdown is not counted. Prints the medians, their
// spreads and the ratios; exits with 1 when a program fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The private dirty memory of process `pid`, in KiB: what it wrote into memory of its own,
// which no other process shares and the system cannot drop. Negative when it cannot be read.
double privateDirtyKiB(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string field;
    double kib = 0;
    while (rollup >> field) {
        if (field == "Private_Dirty:" && rollup >> kib) {
            return kib;
        }
    }
    return -1;
}

struct FirstFrame {
    double ms;  // from the start to the first frame
    double kib; // private dirty memory at the first frame
};

// `program`'s first line on stdout, timed from its start, and its memory then; negative times
// when it ends or fails before it writes one.
FirstFrame timeToFirstFrame(const char* program) {
    int output[2];
    int input[2];
    if (pipe(output) != 0) {
        return {-1, -1};
    }
    if (pipe(input) != 0) {
        close(output[0]);
        close(output[1]);
        return {-1, -1};
    }
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        dup2(input[0], STDIN_FILENO);
        close(output[0]);
        close(output[1]);
        close(input[0]);
        close(input[1]);
        setenv("TAVIK_EXIT_AT_FIRST_FRAME", "1", 1);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);
    close(input[0]);
    char byte;
    const bool said = child > 0 && read(output[0], &byte, 1) == 1;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const double kib = said ? privateDirtyKiB(child) : -1;
    // Its input ends: the program ends.
    close(input[1]);
    close(output[0]);
    int status = 0;
    if (child > 0) {
        waitpid(child, &status, 0);
    }
    const bool ended = said && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return ended ? FirstFrame{ms, kib} : FirstFrame{-1, -1};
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
    std::vector<double> memory[2];
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            const int which = (turn + round) % 2;
            const FirstFrame first = timeToFirstFrame(argv[2 + which]);
            if (first.ms < 0) {
                std::fprintf(stderr, "%s did not present a frame\n", argv[2 + which]);
                return 1;
            }
            times[which].push_back(first.ms);
            memory[which].push_back(first.kib / 1024);
        }
    }
    const Spread program = spreadOf(times[0]);
    const Spread bare = spreadOf(times[1]);
    std::printf("start-up: %.0f ms to the first menu frame (%.0f to %.0f), a bare SDL window "
                "%.0f ms (%.0f to %.0f): %.2fx, medians of %d rounds in turns\n",
                program.median, program.lowest, program.highest, bare.median, bare.lowest,
                bare.highest, program.median / bare.median, rounds);
    const Spread programMemory = spreadOf(memory[0]);
    const Spread bareMemory = spreadOf(memory[1]);
    std::printf("memory: %.1f MiB private dirty at the first menu frame (%.1f to %.1f), a bare "
                "SDL window %.1f MiB (%.1f to %.1f)\n",
                programMemory.median, programMemory.lowest, programMemory.highest,
                bareMemory.median, bareMemory.lowest, bareMemory.highest);
    return 0;
}
