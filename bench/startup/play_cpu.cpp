// What playing a rom costs the processor, against a bare SDL window that shows 60 frames a
// second (tavik_bare_window --play), measured in turns so that a change of the machine's load
// during the run falls on both alike (the order swaps each round).
//   tavik_play_cpu ROUNDS SECONDS BARE_WINDOW PROGRAM ARGUMENTS...
// PROGRAM runs with its ARGUMENTS (a rom, its options); each is given a second to settle, then
// the processor time of all of its threads (user and system, from /proc) is taken over SECONDS
// of wall time, and it is stopped.
// Prints the medians as shares of one core and their ratio; exits with 1 when a program fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds settling{1};

// Seconds of processor time that process `pid` has used, all of its threads together;
// negative once it has ended.
double processorSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return -1;
    }
    // The fields after the command's name, which is in parentheses and may hold spaces: the
    // state is field 3, utime and stime are fields 14 and 15.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) {
        return -1;
    }
    std::vector<std::string> fields;
    std::size_t at = nameEnd + 2;
    while (at < line.size()) {
        const std::size_t end = line.find(' ', at);
        fields.push_back(line.substr(at, end - at));
        at = end == std::string::npos ? line.size() : end + 1;
    }
    if (fields.size() < 13 || fields[0] == "Z") {
        return -1;
    }
    const double ticks = std::stod(fields[11]) + std::stod(fields[12]);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The share of one core that `argv` uses while it runs, over `seconds` after it settled;
// negative when it ends before.
double coreShare(const std::vector<const char*>& argv, int seconds) {
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> args;
        for (const char* arg : argv) {
            args.push_back(const_cast<char*>(arg));
        }
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    if (child < 0) {
        return -1;
    }
    std::this_thread::sleep_for(settling);
    const auto start = Clock::now();
    const double before = processorSeconds(child);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double after = processorSeconds(child);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return before < 0 || after < 0 ? -1 : (after - before) / wall;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5 || std::atoi(argv[1]) < 1 || std::atoi(argv[2]) < 1) {
        std::fprintf(stderr, "usage: %s ROUNDS SECONDS BARE_WINDOW PROGRAM ARGUMENTS...\n",
                     argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const int seconds = std::atoi(argv[2]);
    const std::vector<const char*> commands[2] = {{argv + 4, argv + argc}, {argv[3], "--play"}};
    std::vector<double> shares[2];
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            const int which = (turn + round) % 2;
            const double share = coreShare(commands[which], seconds);
            if (share < 0) {
                std::fprintf(stderr, "%s ended before it was measured\n", commands[which][0]);
                return 1;
            }
            shares[which].push_back(share);
        }
    }
    const double program = median(shares[0]);
    const double bare = median(shares[1]);
    std::printf("playing: %.1f %% of a core, a bare SDL window showing 60 frames a second "
                "%.1f %%: %.2fx, medians of %d rounds of %d s in turns\n",
                program * 100, bare * 100, program / bare, rounds, seconds);
    return 0;
}
