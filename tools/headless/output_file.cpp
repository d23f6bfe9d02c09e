#include "tools/headless/output_file.h"

#include <cstring>
#include <sys/stat.h>

std::unique_ptr<PendingFile> prepareOutputFile(const std::string& path, std::string& reason) {
    reason = refusedDestination(path);
    if (!reason.empty()) {
        return nullptr;
    }
    // The mode that open() would give a new file; a file that is replaced keeps its own.
    auto file = std::make_unique<PendingFile>(path, 0666);
    struct stat status;
    if (!file->ready() ||
        (::lstat(path.c_str(), &status) == 0 && !file->setMode(status.st_mode & 07777))) {
        reason = std::strerror(file->error());
        return nullptr;
    }
    return file;
}

bool finishOutputFile(PendingFile& file, std::string& reason) {
    if (!file.replace()) {
        reason = std::strerror(file.error());
        return false;
    }
    return true;
}
