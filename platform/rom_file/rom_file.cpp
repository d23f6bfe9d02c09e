#include "platform/rom_file/rom_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void reportUnreadable(Host& host, const char* reason) {
    char text[256];
    std::snprintf(text, sizeof text, "Cannot open rom: %s", reason);
    host.showErrorBox(text);
}

// Reads at most `capacity` bytes of `descriptor`; -1 with errno set when a read fails.
long readAll(int descriptor, std::uint8_t* buffer, std::size_t capacity) {
    std::size_t length = 0;
    while (length < capacity) {
        const ssize_t got = ::read(descriptor, buffer + length, capacity - length);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        length += static_cast<std::size_t>(got);
    }
    return static_cast<long>(length);
}

} // namespace

bool readRom(const char* path, RomImage& image, Host& host, std::uint32_t memoryLimit) {
    // Without O_NONBLOCK the open of a FIFO waits for a writer for ever.
    const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        reportUnreadable(host, std::strerror(errno));
        return false;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        const int error = errno;
        ::close(descriptor);
        reportUnreadable(host, std::strerror(error));
        return false;
    }
    // A directory too: whatever the way it was named (the command line, the file chooser), the
    // user is told the same.
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor);
        reportUnreadable(host, "not a regular file.");
        return false;
    }
    // One byte more than fits in memory, so that an oversized file shows as such. The size
    // that stat reports is not trusted: some files report 0 and still yield bytes.
    std::uint8_t buffer[Machine::maxRomSize + 1];
    const long length = readAll(descriptor, buffer, sizeof buffer);
    const int error = errno;
    ::close(descriptor);
    if (length < 0) {
        reportUnreadable(host, std::strerror(error));
        return false;
    }
    if (length == 0) {
        host.showErrorBox(emptyRomText);
        return false;
    }
    if (length > static_cast<long>(memoryLimit - Machine::romStart)) {
        host.showErrorBox(romTooLarge(memoryLimit).refusal);
        return false;
    }
    image.size = static_cast<std::uint32_t>(length);
    std::memcpy(image.bytes, buffer, image.size);
    return true;
}

namespace {

bool shownIfRefused(Host& host, RomVerdict verdict) {
    if (!verdict.accepted()) {
        host.showErrorBox(verdict.refusal);
    }
    return verdict.accepted();
}

} // namespace

bool loadRomFile(Machine& machine, const char* path) {
    RomImage image;
    return readRom(path, image, *machine.host, machine.memoryLimit) &&
           shownIfRefused(*machine.host, machine.loadRom(image));
}

bool replaceRomFile(Machine& machine, const char* path, std::uint32_t seed) {
    RomImage image;
    return readRom(path, image, *machine.host, machine.memoryLimit) &&
           shownIfRefused(*machine.host, machine.replaceRom(image, seed));
}
