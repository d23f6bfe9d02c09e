#include "platform/files/files.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ReadResult readWholeFile(const std::string& path, std::size_t largest, std::string* contents) {
    contents->clear();
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        // ENOTDIR: a file stands where one of the folders must be, so this file cannot exist.
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Unreadable;
    }
    if (!S_ISREG(status.st_mode)) {
        return ReadResult::Unreadable;
    }
    // O_NONBLOCK: the file may have been swapped for a FIFO since the check; the descriptor's
    // own type is what counts.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    }
    ReadResult result = ReadResult::Read;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        result = ReadResult::Unreadable;
    } else if (static_cast<std::uintmax_t>(status.st_size) > largest) {
        result = ReadResult::TooLarge;
    } else {
        // Reading stops as soon as more than `largest` bytes came: a file that grew since its
        // size was read is still found too large, and is never read whole.
        char buffer[8192];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                result = ReadResult::Unreadable;
                break;
            }
            if (got == 0) {
                break;
            }
            if (static_cast<std::size_t>(got) > largest - contents->size()) {
                result = ReadResult::TooLarge;
                break;
            }
            contents->append(buffer, static_cast<std::size_t>(got));
        }
    }
    close(fd);
    if (result != ReadResult::Read) {
        contents->clear();
    }
    return result;
}

std::string readFileStart(const std::string& path, std::size_t count) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    std::string start(count, '\0');
    struct stat status;
    ssize_t got = -1;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        do {
            got = read(fd, start.data(), count);
        } while (got < 0 && errno == EINTR);
    }
    close(fd);
    start.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return start;
}
