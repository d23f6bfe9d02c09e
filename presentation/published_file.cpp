/*
 * Writes a file's bytes under a temporary name and renames it only once they are synced and the
 * descriptor is closed. Clean-up calls can change errno, so the first failure's value is kept
 * aside and put back for the caller.
 */
#include "presentation/published_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeAll(int fd, const std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        // Interrupted before a byte was written: the same bytes are tried again.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        // A write may take only part of the bytes, so the loop goes on from the first one not
        // taken.
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

bool publishFile(const std::string& path, const std::vector<std::uint8_t>& head, std::FILE* body,
                 const std::vector<std::uint8_t>& tail) {
    std::string temporary = path + ".saving-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // mkostemp makes the file readable by its owner only, so the mode is widened here.
    bool written = ::fchmod(fd, 0644) == 0 && writeAll(fd, head.data(), head.size()) &&
                   std::fflush(body) == 0 && std::fseek(body, 0, SEEK_SET) == 0;
    std::uint8_t buffer[1 << 16];
    while (written) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, body);
        if (got == 0) {
            // fread returns 0 both at the end and on an error; ferror tells them apart.
            written = std::ferror(body) == 0;
            break;
        }
        written = writeAll(fd, buffer, got);
    }
    written = written && writeAll(fd, tail.data(), tail.size()) && ::fsync(fd) == 0;
    const int error = errno;
    // The close comes first so that the descriptor is released on failure too; the rename is
    // reached only when all before it succeeded.
    if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int failure = written ? errno : error;
        ::unlink(temporary.c_str());
        errno = failure;
        return false;
    }
    return true;
}

bool publishFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* empty = std::tmpfile();
    if (empty == nullptr) {
        return false;
    }
    const bool published = publishFile(path, bytes, empty, {});
    const int error = errno;
    std::fclose(empty);
    errno = error;
    return published;
}
