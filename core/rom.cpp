#include "core/rom.h"

#include "core/fonts.h"

#include <cstring>

namespace {

constexpr std::uint8_t refusedMark = 0x2A; // '*': two of them open a file that is not a rom
constexpr RomVerdict notARom{"Corrupt rom or not a chip8 rom."};

bool startsWithRefusedMark(const std::uint8_t* bytes) {
    return bytes[0] == refusedMark && bytes[1] == refusedMark;
}

} // namespace

void Machine::resetMachine(std::uint32_t seed) {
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
    seedRandom(seed);
}

RomVerdict Machine::loadRom(const RomImage& image) {
    std::memcpy(memory + romStart, image.bytes, image.size);
    romEnd = romStart + image.size;
    // A rom shorter than the signature leaves zeros behind it, so a short file can never match
    // a recognised signature by leftovers of the previous rom.
    std::memset(romSignature, 0, sizeof romSignature);
    std::memcpy(romSignature, image.bytes, image.size < 8 ? image.size : 8);

    if (pc + 1 < memoryLimit && startsWithRefusedMark(memory + pc)) {
        return notARom;
    }

    std::memcpy(memory + smallFontAddress, smallFont.data(), smallFont.size());
    std::memcpy(memory + largeFontAddress, largeFont.data(), largeFont.size());
    return {};
}

RomVerdict Machine::replaceRom(const RomImage& image, std::uint32_t seed) {
    // The reset puts pc at the rom's start, where the mark check of the load looks.
    if (image.size >= 2 && startsWithRefusedMark(image.bytes)) {
        return notARom;
    }
    resetMachine(seed);
    return loadRom(image);
}
