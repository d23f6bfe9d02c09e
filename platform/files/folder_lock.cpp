#include "platform/files/files.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

// How long a save waits for another process's save: far longer than one takes, short enough
// that a user who asked for it is not left waiting.
constexpr auto lockWait = std::chrono::seconds(2);

} // namespace

FolderLock::FolderLock(const std::string& folder) {
    const int candidate = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (candidate < 0) {
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + lockWait;
    for (;;) {
        if (flock(candidate, LOCK_EX | LOCK_NB) == 0) {
            fd_ = candidate;
            return;
        }
        const int failure = errno;
        const bool waiting = failure == EWOULDBLOCK || failure == EINTR;
        if (!waiting || std::chrono::steady_clock::now() >= deadline) {
            timedOut_ = waiting;
            close(candidate);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) {
        close(fd_); // closing the last descriptor of the folder lets the lock go
    }
}
