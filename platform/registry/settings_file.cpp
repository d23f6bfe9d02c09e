#include "platform/registry/settings_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The depth of links a path may pass through before it counts as a loop, as the kernel's.
constexpr int maxLinkDepth = 40;

bool readAll(int fd, std::string* contents) {
    contents->clear();
    char buffer[8192];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got == 0) {
            return true;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        contents->append(buffer, static_cast<std::size_t>(got));
    }
}

bool writeAll(int fd, const std::string& contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
        ssize_t put = write(fd, contents.data() + done, contents.size() - done);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    gchar* directory = g_path_get_dirname(path.c_str());
    std::string result = directory;
    g_free(directory);
    return result;
}

// The file a chain of symbolic links ends at; the path itself when it is no link. A link whose
// target does not exist yet ends at that target, which the write then creates.
bool followLinks(const std::string& path, std::string* target) {
    std::string current = path;
    for (int depth = 0; depth < maxLinkDepth; ++depth) {
        struct stat status;
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            *target = current;
            return true;
        }
        char link[PATH_MAX];
        ssize_t length = readlink(current.c_str(), link, sizeof link - 1);
        if (length < 0) {
            return false;
        }
        std::string next(link, static_cast<std::size_t>(length));
        current = next[0] == '/' ? next : directoryOf(current) + "/" + next;
    }
    return false;
}

void syncDirectory(const std::string& directory) {
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Writes `contents` to a new temporary file beside `target`; its name in `temporary`.
bool writeTemporary(const std::string& target, const std::string& contents, mode_t mode,
                    std::string* temporary) {
    std::string pattern = target + ".XXXXXX";
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    *temporary = pattern;
    bool written = fchmod(fd, mode) == 0 && writeAll(fd, contents) && fsync(fd) == 0;
    if (close(fd) != 0) {
        written = false;
    }
    if (!written) {
        unlink(temporary->c_str());
    }
    return written;
}

} // namespace

ReadResult readSettingsFile(const std::string& path, std::string* contents) {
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
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    }
    bool read = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && readAll(fd, contents);
    close(fd);
    return read ? ReadResult::Read : ReadResult::Unreadable;
}

bool replaceSettingsFile(const std::string& path, const std::string& contents,
                         bool keepOldAsBroken) {
    std::string target;
    if (!followLinks(path, &target)) {
        return false;
    }
    const std::string directory = directoryOf(target);
    if (g_mkdir_with_parents(directory.c_str(), 0700) != 0) {
        return false;
    }
    struct stat status;
    const bool exists = lstat(target.c_str(), &status) == 0;
    const mode_t mode = exists && S_ISREG(status.st_mode) ? status.st_mode & 07777 : 0600;
    std::string temporary;
    if (!writeTemporary(target, contents, mode, &temporary)) {
        return false;
    }
    const std::string broken = target + ".broken";
    const bool setAside = keepOldAsBroken && exists;
    if (setAside && S_ISDIR(status.st_mode)) {
        // rename() puts a directory only over a directory: an older broken file goes first.
        unlink(broken.c_str());
    }
    if (setAside && rename(target.c_str(), broken.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        if (setAside) {
            rename(broken.c_str(), target.c_str());
        }
        return false;
    }
    syncDirectory(directory);
    if (setAside) {
        std::fprintf(stderr,
                     "The settings file %s could not be read; it is kept as %s and the "
                     "settings are saved in a new file.\n",
                     target.c_str(), broken.c_str());
    }
    return true;
}
