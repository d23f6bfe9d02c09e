#include "core/rom.h"

#include "core/fonts.h"
#include "core/host.h"
#include "core/machine.h"
#include "core/random.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr std::uint8_t refusedMark = 0x2A; // '*': two of them open a file that is not a rom

void reportUnreadable(int error) {
    char text[256];
    std::snprintf(text, sizeof text, "Cannot open rom: %s", std::strerror(error));
    showErrorBox(text);
}

// Reads the whole file into `image`, one byte more than fits in memory so that an oversized
// file shows as such. Returns the number of bytes read, or -1 with errno set when the file
// cannot be opened or read.
long readImage(const char* path, std::uint8_t (&image)[Machine::maxRomSize + 1]) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return -1;
    }
    const std::size_t length = std::fread(image, 1, sizeof image, file);
    const int error = errno;
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        errno = error;
        return -1;
    }
    return static_cast<long>(length);
}

} // namespace

void resetMachine() {
    std::memset(machine.memory, 0, sizeof machine.memory);
    std::memset(machine.display, 0, sizeof machine.display);
    std::memset(machine.V, 0, sizeof machine.V);
    machine.pc = Machine::romStart;
    machine.I = 0;
    machine.delayTimer = 0;
    machine.soundTimer = 0;
    machine.sp = 0;
    machine.hiRes = false;
    updateDisplayGeometry();
    seedRandom(static_cast<std::uint32_t>(std::time(nullptr)));
    appState.romLoaded = false;
}

void loadRom(const char* path) {
    std::uint8_t image[Machine::maxRomSize + 1];
    errno = 0;
    const long length = readImage(path, image);
    if (length < 0) {
        reportUnreadable(errno);
        return;
    }
    const auto size = static_cast<std::uint32_t>(length);
    if (size > Machine::maxRomSize) {
        showErrorBox("Rom is too large: at most 3584 bytes fit in memory.");
        return;
    }

    std::memcpy(machine.memory + Machine::romStart, image, size);
    machine.romEnd = Machine::romStart + size;
    // A rom shorter than the signature leaves zeros behind it, so a short file can never match
    // a recognised signature by leftovers of the previous rom.
    std::memset(machine.romSignature, 0, sizeof machine.romSignature);
    std::memcpy(machine.romSignature, image, size < 8 ? size : 8);

    const std::uint32_t pc = machine.pc;
    if (pc + 1 < Machine::memorySize && machine.memory[pc] == refusedMark &&
        machine.memory[pc + 1] == refusedMark) {
        showErrorBox("Corrupt rom or not a chip8 rom.");
        return;
    }

    std::memcpy(machine.memory + Machine::smallFontAddress, smallFont.data(), smallFont.size());
    std::memcpy(machine.memory + Machine::largeFontAddress, largeFont.data(), largeFont.size());
    appState.romLoaded = true;
}
