// The end of the program after a critical message, on a machine whose every core is busy: the
// key that answers the message ends the process at once, since nothing is left for the exit to
// do: the recently used files heard of the rom when it started, without GTK.
#include "tests/e2e/desktop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool plainTextShown(const Screenshot& shot) {
    return shot.count(textRed) > 300 && shot.count(menuGreen) == 0;
}

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A busy loop on every core, for as long as it lives.
class BusyCores {
  public:
    BusyCores() {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned core = 0; core < cores; ++core) {
            loops.emplace_back([this] {
                while (!stop.load(std::memory_order_relaxed)) {
                }
            });
        }
    }
    ~BusyCores() {
        stop = true;
        for (std::thread& loop : loops) {
            loop.join();
        }
    }

  private:
    std::atomic<bool> stop{false};
    std::vector<std::thread> loops;
};

TEST(BusyExit, AKeyEndsTheProgramAfterACriticalMessageAtOnceWithEveryCoreBusy) {
    Desktop desktop;
    ASSERT_TRUE(desktop.ready()) << "no Xvfb display could be started";
    const fs::path home = useFreshUser("busy-exit");
    const fs::path rom = home / "faulty.ch8";
    std::ofstream(rom, std::ios::binary).write("\x80\x08\x12\x00", 4); // 8XY8 is no instruction
    constexpr int rounds = 5;
    std::vector<Clock::duration> answers;
    for (int round = 0; round < rounds; ++round) {
        Program tavik({TAVIK_PROGRAM, rom.string()});
        ASSERT_TRUE(desktop.waitForWindow("Tavik - faulty.ch8")) << "round " << round;
        ASSERT_TRUE(desktop.waitForScreen(plainTextShown)) << "round " << round;
        if (round == 0) {
            // Before any key: the rom is listed already, and GTK was never loaded for it.
            EXPECT_TRUE(desktop.waitForScreen([&](const Screenshot&) {
                return contentsOf(home / "data" / "recently-used.xbel")
                           .find("href=\"file://" + rom.string() + "\"") != std::string::npos;
            })) << "the rom is not among the recently used files while it runs";
            const std::string maps = contentsOf("/proc/" + std::to_string(tavik.id()) + "/maps");
            EXPECT_EQ(maps.find("libgtk-3"), std::string::npos) << "GTK is loaded";
        }
        const BusyCores busy;
        desktop.key("x");
        // From the moment the key is with the X server to the end of the process.
        const auto pressed = Clock::now();
        siginfo_t ended{};
        while (waitid(P_PID, static_cast<id_t>(tavik.id()), &ended, WEXITED | WNOHANG | WNOWAIT) ==
                   0 &&
               ended.si_pid == 0 && Clock::now() - pressed < std::chrono::seconds(10)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        answers.push_back(Clock::now() - pressed);
        ASSERT_EQ(tavik.waitForExit(), 3) << "round " << round;
    }
    fs::remove_all(home);
    // Every answer within 100 ms is what the user needs; the bound on the median keeps that,
    // while one answer held up by the rest of the machine fails only past half a second.
    std::sort(answers.begin(), answers.end());
    const auto toMs = [](Clock::duration d) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    };
    EXPECT_LE(toMs(answers[rounds / 2]), 100) << "median answer";
    EXPECT_LE(toMs(answers.back()), 500) << "slowest answer";
}

} // namespace
