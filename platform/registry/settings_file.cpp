#include "platform/registry/settings_file.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The depth of links a path may pass through before it counts as a loop, as the kernel's.
constexpr int maxLinkDepth = 40;
// How long a save waits for another process's save: far longer than one takes, short enough
// that a user who pressed OK is not left waiting.
constexpr auto lockWait = std::chrono::seconds(2);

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

constexpr const char* temporaryInfix = ".saving-";
constexpr char temporaryAlphabet[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t temporaryTail = 6; // the random letters, as mkostemp makes them
constexpr int temporaryNameTries = 100;

bool isTemporaryName(const std::string& name, const std::string& fileName) {
    const std::string prefix = fileName + temporaryInfix;
    return name.size() == prefix.size() + temporaryTail &&
           name.compare(0, prefix.size(), prefix) == 0 &&
           name.find_first_not_of(temporaryAlphabet, prefix.size()) == std::string::npos;
}

// What a save that crashed left beside `target`: only names of the temporary pattern, only
// regular files of this user, never what a link there names. Run under the file's lock, when
// no other save of Tavik has a temporary file.
void removeStaleTemporaries(const std::string& target) {
    const std::string directory = directoryOf(target);
    gchar* base = g_path_get_basename(target.c_str());
    const std::string fileName = base;
    g_free(base);
    DIR* folder = opendir(directory.c_str());
    if (folder == nullptr) {
        return;
    }
    const int folderFd = dirfd(folder);
    while (const dirent* entry = readdir(folder)) {
        struct stat status;
        if (isTemporaryName(entry->d_name, fileName) &&
            fstatat(folderFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_uid == geteuid()) {
            unlinkat(folderFd, entry->d_name, 0);
        }
    }
    closedir(folder);
}

bool fillFile(int fd, const std::string& contents, mode_t mode) {
    return fchmod(fd, mode) == 0 && writeAll(fd, contents) && fsync(fd) == 0;
}

// Gives the unnamed file `fd` a temporary name beside `target`. linkat cannot replace a file,
// so the name is new and the rename puts it in place. Through /proc, since linking the
// descriptor itself (AT_EMPTY_PATH) takes a privilege.
bool nameUnnamed(int fd, const std::string& target, std::string* temporary) {
    const std::string descriptor = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < temporaryNameTries; ++attempt) {
        std::string name = target + temporaryInfix;
        for (std::size_t i = 0; i < temporaryTail; ++i) {
            name += temporaryAlphabet[g_random_int_range(0, sizeof temporaryAlphabet - 1)];
        }
        if (linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            *temporary = name;
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

// Writes `contents` to a new temporary file beside `target`; its name in `temporary`. An
// unnamed file has no name until it is complete, so a crash while writing leaves nothing.
bool writeTemporary(const std::string& target, const std::string& contents, mode_t mode,
                    std::string* temporary) {
    int fd = open(directoryOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        bool written = fillFile(fd, contents, mode) && nameUnnamed(fd, target, temporary);
        close(fd);
        if (written) {
            return true;
        }
        // A system without /proc cannot name the file: a named one serves as well.
    }
    std::string pattern = target + temporaryInfix + "XXXXXX";
    fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    *temporary = pattern;
    bool written = fillFile(fd, contents, mode);
    if (close(fd) != 0) {
        written = false;
    }
    if (!written) {
        unlink(temporary->c_str());
    }
    return written;
}

// The first of "<target>.broken", "<target>.broken.2", ... that names nothing yet. The lock
// keeps other saves of Tavik from taking it meanwhile.
std::string freeBrokenName(const std::string& target) {
    std::string name = target + ".broken";
    struct stat status;
    for (int number = 2; lstat(name.c_str(), &status) == 0; ++number) {
        name = target + ".broken." + std::to_string(number);
    }
    return name;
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

SettingsFileLock::SettingsFileLock(const std::string& path) {
    std::string target;
    if (!followLinks(path, &target) ||
        g_mkdir_with_parents(directoryOf(target).c_str(), 0700) != 0) {
        return;
    }
    lockPath = target + ".lock";
    const auto deadline = std::chrono::steady_clock::now() + lockWait;
    for (;;) {
        int candidate =
            open(lockPath.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (candidate < 0) {
            return;
        }
        if (flock(candidate, LOCK_EX | LOCK_NB) == 0) {
            // The holder before removes the lock file as it lets go: a lock taken on a file
            // that is no longer the one at the path is no lock, and the next try opens anew.
            struct stat locked;
            struct stat named;
            if (fstat(candidate, &locked) == 0 && lstat(lockPath.c_str(), &named) == 0 &&
                locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
                fd = candidate;
                return;
            }
            close(candidate);
            continue;
        }
        const int failure = errno;
        close(candidate);
        if (failure != EWOULDBLOCK && failure != EINTR) {
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            timedOut = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

SettingsFileLock::~SettingsFileLock() {
    if (fd >= 0) {
        unlink(lockPath.c_str());
        close(fd);
    }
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
    const bool setAside = keepOldAsBroken && exists;
    const mode_t mode =
        exists && S_ISREG(status.st_mode) && !setAside ? status.st_mode & 07777 : 0600;
    removeStaleTemporaries(target);
    std::string temporary;
    if (!writeTemporary(target, contents, mode, &temporary)) {
        return false;
    }
    const std::string broken = setAside ? freeBrokenName(target) : std::string();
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
