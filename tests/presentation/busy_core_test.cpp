// The critical message on a core that busy loops keep full: its thread runs below the main
// thread, yet a key still ends the message at once. Everything of the test is pinned to one
// core, so that the loops beside it are all that core has to give.
#include "platform/window/window.h"
#include "presentation/critical_message.h"
#include "presentation/overlay.h"
#include "presentation/renderer.h"
#include "tests/presentation/doubles.h"
#include "tests/presentation/screen_fixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The nice values of the process's threads, from /proc/self/task/*/stat (field 19).
std::vector<int> threadNiceValues() {
    std::vector<int> values;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The command name in field 2 may hold spaces: count the fields after its ')'.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        for (int number = 3; number <= 19 && fields >> field; ++number) {
        }
        values.push_back(std::stoi(field));
    }
    return values;
}

class BusyCoreTest : public ScreenTest {
  protected:
    void SetUp() override {
        // Pinned before the loops and the message's thread start, which inherit the core.
        ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        for (int loop = 0; loop < busyLoops; ++loop) {
            loops.emplace_back([this] {
                while (!stopLoops.load(std::memory_order_relaxed)) {
                }
            });
        }
        ScreenTest::SetUp();
    }

    void TearDown() override {
        input.action = 0;
        onScreen.criticalMessage.join();
        ScreenTest::TearDown();
        stopLoops = true;
        for (std::thread& loop : loops) {
            loop.join();
        }
        sched_setaffinity(0, sizeof allowed, &allowed);
    }

    // Pumps the window, as the halted main loop does, until `done` or a few seconds passed.
    static bool pumpUntil(const std::function<bool()>& done) {
        const auto deadline = Clock::now() + 10s;
        while (!done()) {
            if (Clock::now() > deadline) {
                return false;
            }
            dispatchPendingMessages();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    static constexpr int busyLoops = 3;
    cpu_set_t allowed{};
    std::atomic<bool> stopLoops{false};
    std::vector<std::thread> loops;
};

TEST_F(BusyCoreTest, AKeyEndsTheMessageAtOnceThoughItsThreadRunsBelowTheMainThread) {
    constexpr int rounds = 7;
    std::vector<Clock::duration> answers;
    for (int round = 0; round < rounds; ++round) {
        onScreen.flags.stopRequested = false;
        onScreen.flags.exitRequested = false;
        input.action = -1;
        const std::uint64_t shown = graphicsFramesShown(onScreen.screen.renderer.device);
        showCriticalMessage("Fault", 129);
        ASSERT_TRUE(pumpUntil([&] {
            return graphicsFramesShown(onScreen.screen.renderer.device) > shown;
        })) << "round "
            << round << ": the message was never shown";

        if (round == 0) {
            const int mainNice = getpriority(PRIO_PROCESS, 0);
            const std::vector<int> nice = threadNiceValues();
            EXPECT_TRUE(std::any_of(nice.begin(), nice.end(), [&](int n) { return n > mainNice; }))
                << "no thread runs below the main thread's nice value " << mainNice;
        }

        // The thread is asleep between two looks for the key when the key goes down.
        std::this_thread::sleep_for(40ms);
        const auto pressed = Clock::now();
        input.action = 5;
        ASSERT_TRUE(pumpUntil([] { return onScreen.flags.stopRequested.load(); }))
            << "round " << round << ": the key never ended the message";
        answers.push_back(Clock::now() - pressed);
        onScreen.criticalMessage.join();
    }

    // Every answer within 100 ms is what the user needs; the bound on the median keeps that,
    // while one answer held up by the rest of the machine does not fail the test unless it
    // took half a second (at the idle class it takes from a fifth of a second to seconds).
    std::sort(answers.begin(), answers.end());
    const auto toMs = [](Clock::duration d) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    };
    EXPECT_LE(answers[rounds / 2], 100ms) << "median answer " << toMs(answers[rounds / 2]) << " ms";
    EXPECT_LE(answers.back(), 500ms) << "slowest answer " << toMs(answers.back()) << " ms";
}

} // namespace
