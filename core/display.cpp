#include "core/display.h"

#include "core/machine.h"

#include <array>
#include <bit>
#include <cstring>

namespace {

// Two roms draw a sprite at a screen edge that they expect to find already cleared.
struct SignatureColumn {
    std::uint8_t signature[8];
    std::uint32_t firstX;
    std::uint32_t secondX;
};

constexpr SignatureColumn signatureColumns[] = {
    {{0x6A, 0x02, 0x6B, 0x0C, 0x6C, 0x3F, 0x6D, 0x0C}, 2, 63},
    {{0x22, 0xFC, 0x6B, 0x0C, 0x6C, 0x3F, 0x6D, 0x0C}, 0, 63},
};

// The cells the scrolls move. The older machines' buffer keeps what goes below the 64 x 32 view,
// which the 128 x 64 mode then shows. XO-CHIP clears the buffer at each mode switch, so its
// screen is the grid in view alone: what a scroll pushes off it is gone, and a scroll back
// uncovers dark cells.
int scrolledCells(const Machine& m) {
    return profileInfo(m.profile).xoChip ? static_cast<int>(m.gridColumns() * m.gridRows())
                                         : static_cast<int>(Machine::displayCells);
}

// The horizontal scrolls: the selected planes' lit cells move `shift` columns within their own
// row, cells that would leave the row are dropped.
void scrollRows(Machine& m, int shift) {
    const std::uint8_t selected = m.planes;
    const int cells = scrolledCells(m);
    std::uint8_t moved[Machine::displayCells];
    for (int cell = 0; cell < cells; ++cell) {
        moved[cell] = m.display[cell] & static_cast<std::uint8_t>(~selected);
    }
    const auto width = static_cast<int>(m.gridColumns());
    for (int row = 0; row < cells / width; ++row) {
        const int base = row * width;
        for (int column = 0; column < width; ++column) {
            const int target = column + shift;
            if (target >= 0 && target < width) {
                moved[base + target] |= m.display[base + column] & selected;
            }
        }
    }
    std::memcpy(m.display, moved, static_cast<std::size_t>(cells));
    m.presentDisplay();
}

// The vertical scrolls: the selected planes move `shift` cells through the grid (a multiple of
// the row width, down when positive); what leaves the grid is dropped.
void scrollCells(Machine& m, int shift) {
    const std::uint8_t selected = m.planes;
    const auto kept = static_cast<std::uint8_t>(~selected);
    std::uint8_t moved[Machine::displayCells];
    const int cells = scrolledCells(m);
    for (int cell = 0; cell < cells; ++cell) {
        const int source = cell - shift;
        const std::uint8_t arriving =
            source >= 0 && source < cells ? m.display[source] & selected : 0;
        moved[cell] = static_cast<std::uint8_t>((m.display[cell] & kept) | arriving);
    }
    std::memcpy(m.display, moved, static_cast<std::size_t>(cells));
    m.presentDisplay();
}

// The cells that 00FB and 00FC move: 4 on the large grid, in the 64 x 32 mode 2 (4 where the
// profile moves whole pixels of the mode).
int scrollStep(const Machine& m) {
    return m.onLargeGrid() || m.quirks.lowResScrollsFour ? 4 : 2;
}

} // namespace

void clearSignatureColumn(Machine& m, std::uint32_t x) {
    for (const SignatureColumn& entry : signatureColumns) {
        if (std::memcmp(m.romSignature, entry.signature, sizeof entry.signature) != 0) {
            continue;
        }
        if (x == entry.firstX || x == entry.secondX) {
            // The column of the 64 x 32 layout, whatever the current mode.
            for (std::uint32_t row = 0; row < 32; ++row) {
                m.display[x + 64 * row] = 0;
            }
        }
        return;
    }
}

namespace {

// Row `i` of the sprite at I + `offset`, its leftmost pixel in bit `columns - 1`.
std::uint32_t spriteRow(const Machine& m, bool wide, std::uint32_t i, std::uint32_t offset = 0) {
    const std::uint32_t mask = m.addressMask();
    const std::uint32_t at = m.I + offset;
    return wide ? m.memory[(at + 2 * i) & mask] << 8 | m.memory[(at + 2 * i + 1) & mask]
                : m.memory[(at + i) & mask];
}

// The variants' drawing: the sprite starts at (VX, VY) taken modulo the screen's size, and the
// pixels past the right or bottom edge are dropped or reappear at the opposite edge. Each
// selected plane takes the sprite's bytes after the previous one's. In the 64 x 32 mode on the
// large grid each pixel is a square of 2 x 2 cells, and a pixel collides when any of its cells
// was lit in the plane (after a scroll by half a pixel they straddle two pixels).
void drawWithinScreen(Machine& m, bool wide, bool wrap) {
    const std::uint32_t scale = m.onLargeGrid() && !m.hiRes ? 2 : 1;
    const std::uint32_t gridWidth = m.gridColumns();
    const std::uint32_t width = gridWidth / scale;
    const std::uint32_t height = m.gridRows() / scale;
    const std::uint32_t x = m.V[(m.opcode >> 8) & 0xF] % width;
    const std::uint32_t y = m.V[(m.opcode >> 4) & 0xF] % height;
    const std::uint32_t rows = wide ? 16 : m.opcode & 0xF;
    const std::uint32_t columns = wide ? 16 : 8;
    const std::uint32_t spriteBytes = wide ? 32 : rows;

    std::uint8_t collided = 0;
    std::uint32_t offset = 0;
    for (std::uint8_t plane = 1; plane <= 2; plane <<= 1) {
        if ((m.planes & plane) == 0) {
            continue;
        }
        for (std::uint32_t i = 0; i < rows; ++i) {
            std::uint32_t row = y + i;
            if (row >= height) {
                if (!wrap) {
                    break;
                }
                row -= height;
            }
            const std::uint32_t bits = spriteRow(m, wide, i, offset);
            for (std::uint32_t j = 0; j < columns; ++j) {
                if (((bits >> (columns - 1 - j)) & 1) == 0) {
                    continue;
                }
                std::uint32_t column = x + j;
                if (column >= width) {
                    if (!wrap) {
                        break;
                    }
                    column -= width;
                }
                for (std::uint32_t cellRow = row * scale; cellRow < (row + 1) * scale; ++cellRow) {
                    std::uint8_t* const cells = m.display + cellRow * gridWidth + column * scale;
                    for (std::uint32_t k = 0; k < scale; ++k) {
                        collided |= cells[k] & plane;
                        cells[k] ^= plane;
                    }
                }
            }
        }
        offset += spriteBytes;
    }
    m.V[0xF] = collided != 0 ? 1 : 0;
    m.presentDisplay();
}

// The eight cells that a sprite byte covers, one byte each, 1 where the byte has a lit pixel;
// its leftmost pixel, the top bit, is the first cell.
constexpr std::array<std::uint64_t, 256> spreadBytes = [] {
    std::array<std::uint64_t, 256> table{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint8_t cells[8] = {};
        for (std::uint32_t j = 0; j < 8; ++j) {
            cells[j] = (byte >> (7 - j)) & 1;
        }
        table[byte] = std::bit_cast<std::uint64_t>(cells);
    }
    return table;
}();

// XORs a sprite byte into the eight cells at `cells`; 1 when a lit cell was turned off.
std::uint8_t xorSpriteByte(std::uint8_t* cells, std::uint8_t byte) {
    const std::uint64_t sprite = spreadBytes[byte];
    std::uint64_t row;
    std::memcpy(&row, cells, sizeof row);
    const bool collided = (row & sprite) != 0;
    row ^= sprite;
    std::memcpy(cells, &row, sizeof row);
    return collided ? 1 : 0;
}

// Tavik's own drawing, with the column clearing that two recognised roms need because of it.
void drawSpillingIntoNextRow(Machine& m, bool wide) {
    const std::uint32_t x = m.V[(m.opcode >> 8) & 0xF];
    const std::uint32_t y = m.V[(m.opcode >> 4) & 0xF];
    if (x > 128 || y > 64) {
        return;
    }
    const std::uint32_t rows = wide ? 16 : m.opcode & 0xF;
    const std::uint32_t columns = wide ? 16 : 8;
    const std::uint32_t width = m.gridColumns();

    clearSignatureColumn(m, x);
    m.V[0xF] = 0;
    // A drawing cut short at the end of the buffer is presented by the next change in classic
    // timing; in real time by the frame's end.
    m.displayChanged = true;
    // Each sprite row covers `columns` cells in a row of the buffer, running on into the next
    // row past the right edge: when all of them lie inside the buffer, a row is drawn 8 cells
    // at a time.
    const std::uint32_t start = x + y * width;
    if (start + (rows - 1) * width + columns <= Machine::displayCells) {
        const std::uint32_t mask = m.addressMask();
        std::uint8_t collided = 0;
        for (std::uint32_t i = 0; i < rows; ++i) {
            std::uint8_t* const cells = m.display + start + i * width;
            if (wide) {
                collided |= xorSpriteByte(cells, m.memory[(m.I + 2 * i) & mask]);
                collided |= xorSpriteByte(cells + 8, m.memory[(m.I + 2 * i + 1) & mask]);
            } else {
                collided |= xorSpriteByte(cells, m.memory[(m.I + i) & mask]);
            }
        }
        m.V[0xF] = collided;
        m.presentDisplay();
        return;
    }
    for (std::uint32_t i = 0; i < rows; ++i) {
        const std::uint32_t bits = spriteRow(m, wide, i);
        for (std::uint32_t j = 0; j < columns; ++j) {
            if (((bits >> (columns - 1 - j)) & 1) == 0) {
                continue;
            }
            // Computed in one piece, so a pixel past the row's end lands in the next row.
            const std::uint32_t cell = x + j + (y + i) * width;
            if (cell >= Machine::displayCells) {
                return;
            }
            if (m.display[cell] == 1) {
                m.V[0xF] = 1;
            }
            m.display[cell] ^= 1;
        }
    }
    m.presentDisplay();
}

} // namespace

void drawSprite(Machine& m, bool wide) {
    switch (m.quirks.spriteEdges) {
    case SpriteEdges::spillIntoNextRow:
        drawSpillingIntoNextRow(m, wide);
        return;
    case SpriteEdges::clip:
        drawWithinScreen(m, wide, false);
        return;
    case SpriteEdges::wrap:
        drawWithinScreen(m, wide, true);
        return;
    }
}

void scrollDown(Machine& m) {
    scrollCells(m, static_cast<int>((m.opcode & 0xF) * m.gridColumns()));
}

void scrollUp(Machine& m) {
    scrollCells(m, -static_cast<int>((m.opcode & 0xF) * m.gridColumns()));
}

void scrollRight(Machine& m) {
    scrollRows(m, scrollStep(m));
}

void scrollLeft(Machine& m) {
    scrollRows(m, -scrollStep(m));
}

void moveLowResPicture(Machine& m, bool fromLargeGrid) {
    std::uint8_t moved[Machine::displayCells] = {};
    for (std::uint32_t y = 0; y < 32; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) {
            if (fromLargeGrid) {
                moved[y * 64 + x] = m.display[2 * y * 128 + 2 * x];
            } else {
                const std::uint8_t lit = m.display[y * 64 + x];
                for (const std::uint32_t cell : {2 * y * 128 + 2 * x, (2 * y + 1) * 128 + 2 * x}) {
                    moved[cell] = lit;
                    moved[cell + 1] = lit;
                }
            }
        }
    }
    std::memcpy(m.display, moved, sizeof moved);
    m.displayChanged = true;
}
