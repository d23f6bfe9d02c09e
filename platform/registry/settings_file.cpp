#include "platform/registry/settings_file.h"

#include <climits>
#include <cstdio>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The depth of links a path may pass through before it counts as a loop, as the kernel's.
constexpr int maxLinkDepth = 40;
// Far above any settings file Tavik writes (a few KB): a larger one is not read whole.
constexpr std::size_t largestSettingsFile = 16 << 20;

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
    return readWholeFile(path, largestSettingsFile, contents);
}

SettingsFileLock::SettingsFileLock(const std::string& path) {
    std::string target;
    if (!followLinks(path, &target) ||
        g_mkdir_with_parents(directoryOf(target).c_str(), 0700) != 0) {
        return;
    }
    lock = std::make_unique<FolderLock>(directoryOf(target));
}

SettingsFileLock::~SettingsFileLock() = default;

bool SettingsFileLock::held() const {
    return lock != nullptr && lock->held();
}

bool SettingsFileLock::busy() const {
    return lock != nullptr && lock->busy();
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
    PendingFile file(target, 0600);
    if (!file.ready() || !file.write(contents) || !file.setMode(mode)) {
        return false;
    }
    const std::string broken = setAside ? freeBrokenName(target) : std::string();
    if (setAside && rename(target.c_str(), broken.c_str()) != 0) {
        return false;
    }
    if (!file.replace()) {
        if (setAside) {
            rename(broken.c_str(), target.c_str());
        }
        return false;
    }
    if (setAside) {
        std::fprintf(stderr,
                     "The settings file %s could not be read; it is kept as %s and the "
                     "settings are saved in a new file.\n",
                     target.c_str(), broken.c_str());
    }
    return true;
}
