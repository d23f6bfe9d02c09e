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

// The endings of rom files, lower case: the usual ones, and the generic ones of rom collections.
constexpr std::string_view romExtensions[] = {"ch8",   "c8",  "chip8", "sc8",
                                              "schip", "xo8", "bin",   "rom"};
constexpr std::size_t longestExtension = 5;

struct FileSignature {
    std::string_view bytes;
    const char* kind;
};

constexpr FileSignature otherFormats[] = {
    {"\x89PNG\r\n\x1a\n", "a PNG image"},
    {"\xff\xd8\xff", "a JPEG image"},
    {"GIF87a", "a GIF image"},
    {"GIF89a", "a GIF image"},
    {"PK\x03\x04", "a ZIP archive"},
    {"PK\x05\x06", "a ZIP archive"},
    {"%PDF-", "a PDF document"},
    {"\x7f"
     "ELF",
     "a program (ELF)"},
};

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The extension of `fileName`'s last part, lower case; empty when it has none.
std::string extensionOf(std::string_view fileName) {
    const std::size_t slash = fileName.find_last_of('/');
    const std::string_view name =
        slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // A name that starts with its only dot (".hidden") has no extension.
    if (dot == std::string_view::npos || dot == 0 || name.size() - dot - 1 > longestExtension) {
        return {};
    }
    std::string extension;
    bool letter = false;
    for (const char c : name.substr(dot + 1)) {
        const char low = lowered(c);
        const bool isLetter = low >= 'a' && low <= 'z';
        if (!isLetter && !(c >= '0' && c <= '9')) {
            return {};
        }
        letter = letter || isLetter;
        extension += low;
    }
    return letter ? extension : std::string();
}

} // namespace

std::string plainlyNoRom(std::string_view fileName, const std::uint8_t* head, std::size_t size) {
    const std::string_view start(reinterpret_cast<const char*>(head),
                                 std::min(size, fileSignatureLength));
    for (const FileSignature& format : otherFormats) {
        if (start.substr(0, format.bytes.size()) == format.bytes) {
            return std::string("Not a rom: the file is ") + format.kind + ".";
        }
    }
    const std::string extension = extensionOf(fileName);
    if (!extension.empty() && std::find(std::begin(romExtensions), std::end(romExtensions),
                                        extension) == std::end(romExtensions)) {
        return "Not a rom: a file ending in ." + extension +
               " is none (roms end in .ch8, .c8, .sc8, .xo8 or nothing).";
    }
    return {};
}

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
