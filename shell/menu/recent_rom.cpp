/*
 * Hands rom paths from the caller to one worker thread through a queue, with the mutex guarding
 * all state the two share.
 */
#include "shell/menu/recent_rom.h"

#include "platform/dialogs/dialogs.h"

void RecentRoms::add(const char* path) {
    std::lock_guard guard(lock_);
    // A restart notes the same rom again, which needs no second entry.
    if (path == last_) {
        return;
    }
    last_ = path;
    pending_.emplace_back(path);
    if (!worker_.joinable()) {
        stopping_ = false;
        worker_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void RecentRoms::stop() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
        pending_.clear();
        last_.clear();
    }
    wake_.notify_one();
    // Joined without the lock, since run() must hold it again to see stopping_ and return.
    if (worker_.joinable()) {
        worker_.join();
    }
}

void RecentRoms::run() {
    std::unique_lock guard(lock_);
    for (;;) {
        wake_.wait(guard, [this] { return stopping_ || !pending_.empty(); });
        if (stopping_) {
            return;
        }
        const std::string path = std::move(pending_.front());
        pending_.pop_front();
        // Unlocked during the addition, so that add() need not wait for it; path is already out of
        // the queue.
        guard.unlock();
        addRecentRom(path.c_str());
        guard.lock();
    }
}
