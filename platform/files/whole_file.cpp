/*
 * Saves a whole file while holding its folder's lock, so that saves taking that lock run one at a
 * time. The destination is checked and old temporaries are cleared before a PendingFile is filled
 * and put in place. An empty string means success, any other the reason for failure.
 */
#include "platform/files/files.h"

#include <cstring>
#include <filesystem>
#include <sys/stat.h>

std::string refusedDestination(const std::string& path) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) {
        return {};
    }
    if (S_ISLNK(status.st_mode)) {
        return "it is a symbolic link";
    }
    return S_ISREG(status.st_mode) ? std::string() : "it is not a regular file";
}

std::string writeWholeFile(const std::string& path, std::string_view contents, mode_t mode) {
    return writeWholeFile(path, mode,
                          [contents](PendingFile& file) { return file.write(contents); });
}

std::string writeWholeFile(const std::string& path, mode_t mode,
                           const std::function<bool(PendingFile&)>& fill) {
    const std::string folder = folderOf(path);
    std::error_code ignored;
    // A failure here shows up below as a lock that is not held.
    std::filesystem::create_directories(folder, ignored);
    const FolderLock lock(folder);
    if (!lock.held()) {
        return lock.busy() ? "another save held the folder" : "its folder cannot be opened";
    }
    if (std::string refused = refusedDestination(path); !refused.empty()) {
        return refused;
    }
    // Comes after the lock, or it could remove another save's temporary, and before PendingFile,
    // or it could remove this one's.
    removeStaleTemporaries(path);
    PendingFile file(path, mode);
    struct stat status;
    const bool replacing = lstat(path.c_str(), &status) == 0;
    if (!file.ready()) {
        return std::strerror(file.error());
    }
    if (!fill(file)) {
        return file.error() != 0 ? std::strerror(file.error()) : "its contents could not be read";
    }
    // A replaced file keeps its permission bits, whatever `mode` says: 0100640 & 07777 gives 0640.
    if ((!replacing || file.setMode(status.st_mode & 07777)) && file.replace()) {
        return {};
    }
    return std::strerror(file.error());
}
