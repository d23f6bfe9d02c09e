#include "core/rom.h"

#include "core/fonts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint8_t refusedMark = 0x2A; // '*': two of them open a file that is not a rom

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

bool startsWithRefusedMark(const std::uint8_t* bytes) {
    return bytes[0] == refusedMark && bytes[1] == refusedMark;
}

} // namespace

bool readRom(const char* path, RomImage& image, Host& host) {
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
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor);
        reportUnreadable(host,
                         S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file.");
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
        host.showErrorBox("Rom is empty: the file holds no bytes.");
        return false;
    }
    if (length > static_cast<long>(Machine::maxRomSize)) {
        host.showErrorBox("Rom is too large: at most 3584 bytes fit in memory.");
        return false;
    }
    image.size = static_cast<std::uint32_t>(length);
    std::memcpy(image.bytes, buffer, image.size);
    return true;
}

void Machine::resetMachine() {
    std::memset(memory, 0, sizeof memory);
    std::memset(display, 0, sizeof display);
    std::memset(V, 0, sizeof V);
    pc = romStart;
    I = 0;
    delayTimer = 0;
    soundTimer = 0;
    sp = 0;
    hiRes = false;
    keyWaitHeld = -1;
    displayWait = false;
    displayChanged = true;
    host->updateDisplayGeometry(*this);
    seedRandom(static_cast<std::uint32_t>(std::time(nullptr)));
}

bool Machine::loadRom(const char* path) {
    RomImage image;
    return readRom(path, image, *host) && loadRom(image);
}

bool Machine::loadRom(const RomImage& image) {
    std::memcpy(memory + romStart, image.bytes, image.size);
    romEnd = romStart + image.size;
    // A rom shorter than the signature leaves zeros behind it, so a short file can never match
    // a recognised signature by leftovers of the previous rom.
    std::memset(romSignature, 0, sizeof romSignature);
    std::memcpy(romSignature, image.bytes, image.size < 8 ? image.size : 8);

    if (pc + 1 < memorySize && startsWithRefusedMark(memory + pc)) {
        host->showErrorBox("Corrupt rom or not a chip8 rom.");
        return false;
    }

    std::memcpy(memory + smallFontAddress, smallFont.data(), smallFont.size());
    std::memcpy(memory + largeFontAddress, largeFont.data(), largeFont.size());
    return true;
}

bool Machine::replaceRom(const char* path) {
    RomImage image;
    if (!readRom(path, image, *host)) {
        return false;
    }
    // The reset puts pc at the rom's start, where the mark check of the load looks.
    if (image.size >= 2 && startsWithRefusedMark(image.bytes)) {
        host->showErrorBox("Corrupt rom or not a chip8 rom.");
        return false;
    }
    resetMachine();
    return loadRom(image);
}
