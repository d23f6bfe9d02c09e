#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

// The desktop's recently used files hear of each rom as it starts (addRecentRom), from a thread
// of their own: the file is read and written there, off the path that the user waits on, and
// nothing is left to do when the program ends. The program owns one.
class RecentRoms {
  public:
    RecentRoms() = default;
    ~RecentRoms() { stop(); }
    RecentRoms(const RecentRoms&) = delete;
    RecentRoms& operator=(const RecentRoms&) = delete;

    // Hands `path`, a rom just accepted, to the thread that adds it; returns at once.
    void add(const char* path);

    // Ends that thread as the program ends: an addition under way is finished (a few
    // milliseconds, since no GTK is loaded for it), those not begun yet are dropped.
    void stop();

  private:
    void run();

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::string> pending_;
    std::string last_;
    bool stopping_ = false;
    std::thread worker_;
};
