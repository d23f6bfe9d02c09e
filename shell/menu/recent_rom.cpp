#include "shell/menu/recent_rom.h"

#include "platform/dialogs/dialogs.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace {

class RecentRomThread {
  public:
    ~RecentRomThread() { stop(); }

    void add(const char* path) {
        std::lock_guard guard(lock);
        // A restart notes the same rom again, which needs no second entry.
        if (path == last) {
            return;
        }
        last = path;
        pending.emplace_back(path);
        if (!worker.joinable()) {
            stopping = false;
            worker = std::thread([this] { run(); });
        }
        wake.notify_one();
    }

    void stop() {
        {
            std::lock_guard guard(lock);
            stopping = true;
            pending.clear();
            last.clear();
        }
        wake.notify_one();
        if (worker.joinable()) {
            worker.join();
        }
    }

  private:
    void run() {
        std::unique_lock guard(lock);
        for (;;) {
            wake.wait(guard, [this] { return stopping || !pending.empty(); });
            if (stopping) {
                return;
            }
            const std::string path = std::move(pending.front());
            pending.pop_front();
            guard.unlock();
            addRecentRom(path.c_str());
            guard.lock();
        }
    }

    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::string> pending;
    std::string last;
    bool stopping = false;
    std::thread worker;
};

RecentRomThread recentRoms;

} // namespace

void noteRecentRom(const char* path) {
    recentRoms.add(path);
}

void stopRecentRoms() {
    recentRoms.stop();
}
