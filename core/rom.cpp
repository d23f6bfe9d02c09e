#include "core/rom.h"

#include "core/fonts.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr std::uint8_t refusedMark = 0x2A; // '*': two of them open a file that is not a rom
constexpr RomVerdict notARom{"Corrupt rom or not a chip8 rom."};

bool startsWithRefusedMark(const std::uint8_t* bytes) {
    return bytes[0] == refusedMark && bytes[1] == refusedMark;
}

} // namespace

RomVerdict markedNotARom(const std::uint8_t* bytes, std::size_t size) {
    return size >= 2 && startsWithRefusedMark(bytes) ? notARom : RomVerdict{};
}

RomVerdict romTooLarge(std::uint32_t memoryLimit) {
    static_assert(std::all_of(std::begin(profiles), std::end(profiles), [](const ProfileInfo& p) {
        return p.memorySize == 0x1000 || p.memorySize == 0x10000;
    }));
    return {memoryLimit == 0x10000 ? "Rom is too large: at most 65024 bytes fit in memory."
                                   : "Rom is too large: at most 3584 bytes fit in memory."};
}

bool Machine::fitsInMemory(const RomImage& image) const {
    return romAddress < memoryLimit && image.size <= memoryLimit - romAddress;
}

void Machine::resetMachine(std::uint32_t seed) {
    std::memset(memory, 0, sizeof memory);
    std::memset(display, 0, sizeof display);
    std::memset(V, 0, sizeof V);
    pc = romAddress;
    I = 0;
    delayTimer = 0;
    soundTimer = 0;
    sp = 0;
    hiRes = false;
    keyWaitHeld = -1;
    displayWait = false;
    planes = 1;
    audioPattern = squareWavePattern;
    pitch = 64;
    patternPosition = 0;
    displayChanged = true;
    host->updateDisplayGeometry(*this);
    seedRandom(seed);
}

RomVerdict Machine::loadRom(const RomImage& image) {
    if (!fitsInMemory(image)) {
        return romTooLarge(memoryLimit);
    }
    std::memcpy(memory + romAddress, image.bytes, image.size);
    romEnd = romAddress + image.size;
    // A rom shorter than the signature leaves zeros behind it, so a short file can never match
    // a recognised signature by leftovers of the previous rom.
    std::memset(romSignature, 0, sizeof romSignature);
    std::memcpy(romSignature, image.bytes, image.size < 8 ? image.size : 8);

    if (pc + 1 < memoryLimit && startsWithRefusedMark(memory + pc)) {
        return notARom;
    }

    installFonts(memory, fonts);
    return {};
}

RomVerdict Machine::replaceRom(const RomImage& image, std::uint32_t seed) {
    // The reset puts pc at the rom's start, where the mark check of the load looks.
    if (const RomVerdict marked = markedNotARom(image.bytes, image.size); !marked.accepted()) {
        return marked;
    }
    if (!fitsInMemory(image)) {
        return romTooLarge(memoryLimit);
    }
    resetMachine(seed);
    return loadRom(image);
}
