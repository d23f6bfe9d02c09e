#include "tools/headless/output.h"

#include "core/decoder.h"
#include "core/disassembler.h"
#include "core/machine.h"
#include "presentation/palette.h"
#include <string>

namespace {

int viewWidth(const Machine& machine) {
    return static_cast<int>(machine.gridColumns());
}

int viewHeight(const Machine& machine) {
    return static_cast<int>(machine.gridRows());
}

std::uint8_t cellAt(const Machine& machine, int x, int y) {
    // Rows follow each other without gaps at the current width: with 64 columns, cell (3, 2) is at
    // 2 * 64 + 3 = 131.
    return machine.display[y * viewWidth(machine) + x];
}

bool lit(const Machine& machine, int x, int y) {
    // Only the value 1 counts as lit, so this suits machines with one plane; 2 and 3 would read as
    // dark.
    return cellAt(machine, x, y) == 1;
}

bool hasPlanes(const Machine& machine) {
    return profileInfo(machine.profile).xoChip;
}

std::string imageHeader(const char* magic, const Machine& machine) {
    return std::string(magic) + "\n" + std::to_string(viewWidth(machine)) + " " +
           std::to_string(viewHeight(machine)) + "\n";
}

// The PPM of a machine with planes: each cell in its palette colour.
std::string colourImage(const Machine& machine) {
    const Palette palette = defaultPalette(defaultPixelColor);
    std::string image = imageHeader("P6", machine) + "255\n";
    for (int y = 0; y < viewHeight(machine); ++y) {
        for (int x = 0; x < viewWidth(machine); ++x) {
            const std::uint32_t colour = palette[cellAt(machine, x, y) & 3];
            image += static_cast<char>(colour >> 16);
            image += static_cast<char>(colour >> 8);
            image += static_cast<char>(colour);
        }
    }
    return image;
}

// The PBM of a machine with one plane: lit cells black.
std::string bitImage(const Machine& machine) {
    std::string image = imageHeader("P4", machine);
    // Each row packs 8 cells a byte, the leftmost cell in the top bit; both widths are whole
    // bytes, so no row needs padding.
    for (int y = 0; y < viewHeight(machine); ++y) {
        for (int x = 0; x < viewWidth(machine); x += 8) {
            unsigned byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                byte = byte << 1 | (lit(machine, x + bit, y) ? 1u : 0u);
            }
            image += static_cast<char>(byte);
        }
    }
    return image;
}

} // namespace

void printScreen(std::FILE* out, const Machine& machine) {
    // Room for 128 cells and the newline, so the grid may be no wider than that.
    char row[129];
    const bool planes = hasPlanes(machine);
    for (int y = 0; y < viewHeight(machine); ++y) {
        for (int x = 0; x < viewWidth(machine); ++x) {
            if (planes) {
                row[x] = static_cast<char>('0' + (cellAt(machine, x, y) & 3));
            } else {
                row[x] = lit(machine, x, y) ? '#' : '.';
            }
        }
        row[viewWidth(machine)] = '\n';
        // The row has no terminating zero, hence the explicit length.
        std::fwrite(row, 1, static_cast<std::size_t>(viewWidth(machine)) + 1, out);
    }
}

bool writeScreenImage(PendingFile& file, const Machine& machine) {
    return file.write(hasPlanes(machine) ? colourImage(machine) : bitImage(machine));
}

void traceInstruction(std::FILE* out, const Machine& machine, std::uint32_t address) {
    const std::uint8_t* v = machine.V;
    std::fprintf(out,
                 "%03X %04X V %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X "
                 "%02X %02X %02X I %03X SP %X DT %02X ST %02X\n",
                 static_cast<unsigned>(address), static_cast<unsigned>(machine.opcode), v[0], v[1],
                 v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14],
                 v[15], static_cast<unsigned>(machine.I), static_cast<unsigned>(machine.sp),
                 static_cast<unsigned>(machine.delayTimer),
                 static_cast<unsigned>(machine.soundTimer));
}

void printDisassembly(std::FILE* out, const RomImage& rom, bool xoChip) {
    // The assembler's directive that lets the listing fill XO-CHIP's memory when assembled back.
    if (xoChip) {
        std::fputs("xochip\n", out);
    }
    for (std::uint32_t offset = 0; offset < rom.size; offset += 2) {
        const unsigned address = Machine::romStart + offset;
        if (offset + 1 == rom.size) {
            std::fprintf(out, "%03X  %02X     db 0x%02X\n", address, rom.bytes[offset],
                         rom.bytes[offset]);
            return;
        }
        const auto word =
            static_cast<std::uint16_t>(rom.bytes[offset] << 8 | rom.bytes[offset + 1]);
        // XO-CHIP's long load takes the word after it into its line. One cut short by the
        // rom's end has no operand: its word alone is data, as it is without XO-CHIP.
        const bool longLoad = xoChip && instructionLength(word, true) == 4;
        if (longLoad && offset + 3 < rom.size) {
            const auto next =
                static_cast<std::uint16_t>(rom.bytes[offset + 2] << 8 | rom.bytes[offset + 3]);
            std::fprintf(out, "%03X  %02X %02X %02X %02X  %s\n", address, rom.bytes[offset],
                         rom.bytes[offset + 1], rom.bytes[offset + 2], rom.bytes[offset + 3],
                         disassemble(word, true, next).c_str());
            offset += 2;
            continue;
        }
        std::fprintf(out, "%03X  %02X %02X  %s\n", address, rom.bytes[offset],
                     rom.bytes[offset + 1], disassemble(word, xoChip && !longLoad, 0).c_str());
    }
}
