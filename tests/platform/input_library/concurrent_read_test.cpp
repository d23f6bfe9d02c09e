#include "platform/input_library/joyvex.h"
#include "tests/input/input_fixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using ConcurrentReadTest = InputTest;

// The menu's poll and the critical message's poll may overlap for one pass: every press must
// then reach exactly one of the two readers, never both and never neither.
TEST_F(ConcurrentReadTest, EachPressReachesExactlyOneOfTwoReaders) {
    constexpr int presses = 400;
    std::atomic<int> seen{0};
    std::atomic<bool> done{false};
    auto reader = [&] {
        while (!done) {
            BufferedInput record{};
            JV_GetBufferedData(&record, 0, 0);
            if ((record.slots[6 + 5] & bufferedWentDown) != 0) {
                ++seen;
            }
        }
    };
    std::thread first(reader);
    std::thread second(reader);
    // Each press waits for its reader, so that presses never merge within one read; a press
    // that no reader reports ends the wait after a while, and the count below shows it.
    for (int i = 0; i < presses; ++i) {
        tapKey(SDL_SCANCODE_W);
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (seen.load() <= i && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::yield();
        }
    }
    done = true;
    first.join();
    second.join();
    EXPECT_EQ(seen.load(), presses);
}

// The shutdown may destroy the library while the critical message's thread still polls it.
TEST_F(ConcurrentReadTest, TheLibraryMayGoWhileAnotherThreadReadsIt) {
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        while (!done) {
            BufferedInput record{};
            JV_GetBufferedData(&record, 0, 0);
            ++reads;
        }
    });
    std::thread presser([&] {
        while (!done) {
            tapKey(SDL_SCANCODE_E);
            SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP); // nobody drains SDL's queue here
        }
    });
    while (reads.load() < 100) {
        std::this_thread::yield();
    }
    JV_Destroy();
    BufferedInput record{};
    JV_GetBufferedData(&record, 0, 0);
    done = true;
    presser.join();
    reader.join();
    EXPECT_EQ(record.slots[6 + 6], 0) << "a destroyed library still reported the key";
}

} // namespace
