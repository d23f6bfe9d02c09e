#include "tools/headless/output_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

std::FILE* openOutputFile(const char* path) {
    // O_NONBLOCK: a FIFO without a reader is refused at once instead of holding the run.
    const int descriptor =
        ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return nullptr;
    }
    std::FILE* file = ::fdopen(descriptor, "wb");
    if (file == nullptr) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
    }
    return file;
}

bool closeWrittenFile(std::FILE* file) {
    const bool written = std::ferror(file) == 0;
    const int error = errno;
    if (std::fclose(file) != 0 || !written) {
        errno = written ? errno : error;
        return false;
    }
    return true;
}
