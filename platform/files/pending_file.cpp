/*
 * Builds a file's new contents in a temporary file in the destination's folder, then puts them in
 * place in one step, so that a reader of the path meets the old contents or the new, never a part.
 * Writing and setMode come first, then replace or create, which sync the data before it gets its
 * name. The first failure stays in error_ and makes later calls return false. While named_ is set,
 * the destructor unlinks that name; removeStaleTemporaries clears what a killed process left.
 */
#include "platform/files/files.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* temporaryInfix = ".saving-";
constexpr char temporaryAlphabet[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t temporaryTail = 6;
constexpr int temporaryNameTries = 100;

std::string temporaryName(const std::string& path) {
    thread_local std::mt19937 random{std::random_device{}()};
    // The array holds 62 characters and a terminating zero, so sizeof gives 63 and the last index
    // to draw is 61.
    std::uniform_int_distribution<std::size_t> letter(0, sizeof temporaryAlphabet - 2);
    std::string name = path + temporaryInfix;
    for (std::size_t i = 0; i < temporaryTail; ++i) {
        name += temporaryAlphabet[letter(random)];
    }
    return name;
}

std::string baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The exact length keeps other files out: for "a.txt" the prefix has 13 characters, so a match has
// 19, the last six from the alphabet.
bool isTemporaryName(const std::string& name, const std::string& fileName) {
    const std::string prefix = fileName + temporaryInfix;
    return name.size() == prefix.size() + temporaryTail &&
           name.compare(0, prefix.size(), prefix) == 0 &&
           name.find_first_not_of(temporaryAlphabet, prefix.size()) == std::string::npos;
}

// The file's own fsync does not cover its entry in the folder, so a crash could lose the new name.
// Failure is ignored, as the file is in place by then.
void syncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Links the unnamed file `fd` at `path`. Through /proc, since linking the descriptor itself
// (AT_EMPTY_PATH) takes a privilege.
bool linkUnnamed(int fd, const std::string& path) {
    const std::string descriptor = "/proc/self/fd/" + std::to_string(fd);
    // AT_SYMLINK_FOLLOW makes the link lead to the open file and not to the /proc entry, itself a
    // symbolic link.
    return linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

} // namespace

PendingFile::PendingFile(const std::string& path, mode_t mode) : path_(path) {
    fd_ = open(folderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd_ >= 0) {
        // The file must also be nameable for the rename; a system without /proc cannot name it,
        // and a named temporary file serves as well there.
        const std::string probe = "/proc/self/fd/" + std::to_string(fd_);
        if (access(probe.c_str(), F_OK) == 0) {
            return;
        }
        close(fd_);
        fd_ = -1;
    }
    for (int attempt = 0; attempt < temporaryNameTries; ++attempt) {
        const std::string name = temporaryName(path);
        fd_ = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd_ >= 0) {
            named_ = name;
            return;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    fail();
}

PendingFile::~PendingFile() {
    if (fd_ >= 0) {
        close(fd_);
    }
    if (!named_.empty()) {
        unlink(named_.c_str());
    }
}

// Must directly follow the failed call, while errno is still its own. An earlier error is kept,
// and EIO stands in for a zero errno, so that a failure is never recorded as none.
bool PendingFile::fail() {
    if (error_ == 0) {
        error_ = errno != 0 ? errno : EIO;
    }
    return false;
}

bool PendingFile::write(std::string_view bytes) {
    if (fd_ < 0 || error_ != 0) {
        return false;
    }
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0) {
            return fail();
        }
        // A write may take fewer bytes than offered: after 4 of 10, the loop goes on with the
        // other 6.
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

bool PendingFile::setMode(mode_t mode) {
    return fd_ >= 0 && error_ == 0 && (fchmod(fd_, mode) == 0 || fail());
}

// The contents must be complete before the first call, since after a success later ones skip the
// fsync; create can thus be tried with several names at the cost of one.
bool PendingFile::sync() {
    if (fd_ < 0 || error_ != 0) {
        return false;
    }
    if (!synced_ && fsync(fd_) != 0) {
        return fail();
    }
    synced_ = true;
    return true;
}

bool PendingFile::giveTemporaryName() {
    for (int attempt = 0; attempt < temporaryNameTries && named_.empty(); ++attempt) {
        const std::string name = temporaryName(path_);
        if (linkUnnamed(fd_, name)) {
            named_ = name;
        } else if (errno != EEXIST) {
            return fail();
        }
    }
    return !named_.empty() || fail();
}

bool PendingFile::replace() {
    // A link cannot replace a file, so an unnamed file first takes a temporary name beside the
    // file and the rename puts it in place.
    if (!sync() || !giveTemporaryName()) {
        return false;
    }
    if (rename(named_.c_str(), path_.c_str()) != 0) {
        return fail();
    }
    // The rename used up the temporary name; left set, the destructor would unlink whatever has
    // taken it since.
    named_.clear();
    syncFolder(folderOf(path_));
    return true;
}

// A link fails where the name exists, so nothing is overwritten; error_ then stays 0 and the
// caller may try another path.
bool PendingFile::create(const std::string& path) {
    if (!sync()) {
        return false;
    }
    const bool linked =
        named_.empty() ? linkUnnamed(fd_, path) : link(named_.c_str(), path.c_str()) == 0;
    if (!linked) {
        // EEXIST is no failure of the file: it may still take another name.
        return errno == EEXIST ? false : fail();
    }
    if (!named_.empty()) {
        unlink(named_.c_str());
        named_.clear();
    }
    syncFolder(folderOf(path));
    return true;
}

void removeStaleTemporaries(const std::string& path) {
    const std::string fileName = baseName(path);
    DIR* folder = opendir(folderOf(path).c_str());
    if (folder == nullptr) {
        return;
    }
    const int folderFd = dirfd(folder);
    while (const dirent* entry = readdir(folder)) {
        struct stat status;
        // A symbolic link is judged as itself, not by its target, and another user's file is left
        // alone.
        if (isTemporaryName(entry->d_name, fileName) &&
            fstatat(folderFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_uid == geteuid()) {
            unlinkat(folderFd, entry->d_name, 0);
        }
    }
    closedir(folder);
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}
