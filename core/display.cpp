#include "core/display.h"

#include "core/machine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <type_traits>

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

// Row `i` of the sprite at I, its leftmost pixel in bit `columns - 1`.
std::uint32_t spriteRow(const Machine& m, bool wide, std::uint32_t i) {
    const std::uint32_t mask = m.addressMask();
    return wide ? m.memory[(m.I + 2 * i) & mask] << 8 | m.memory[(m.I + 2 * i + 1) & mask]
                : m.memory[(m.I + i) & mask];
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

// Sixteen cells in one value that the processor holds in a vector register, so that the
// sixteen cells of a sprite byte at two cells a pixel take one load, XOR and store.
typedef std::uint8_t Cells16 __attribute__((vector_size(16)));

// The sixteen cells that a sprite byte covers at two cells a pixel, as the 64 x 32 mode has
// them on the large grid: the top bit covers the first two.
constexpr std::array<std::array<std::uint8_t, 16>, 256> spreadBytesTwice = [] {
    std::array<std::array<std::uint8_t, 16>, 256> table{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        for (std::uint32_t j = 0; j < 16; ++j) {
            table[byte][j] = (byte >> (7 - j / 2)) & 1;
        }
    }
    return table;
}();

// The cells that one sprite byte covers at `scale` cells a pixel: eight in a 64-bit word, or
// sixteen.
template <std::uint32_t scale>
using SpreadWord = std::conditional_t<scale == 1, std::uint64_t, Cells16>;

template <std::uint32_t scale>
SpreadWord<scale> spreadByte(std::uint32_t byte) {
    if constexpr (scale == 1) {
        return spreadBytes[byte];
    } else {
        Cells16 cells;
        std::memcpy(&cells, spreadBytesTwice[byte].data(), sizeof cells);
        return cells;
    }
}

// XORs `pattern` into the cells at `cells`; returns the bits of the pattern that were set in
// the cells before, so any of them set is a lit cell turned off.
template <typename Word>
Word xorCells(std::uint8_t* cells, Word pattern) {
    Word row;
    std::memcpy(&row, cells, sizeof row);
    const Word turnedOff = row & pattern;
    row ^= pattern;
    std::memcpy(cells, &row, sizeof row);
    return turnedOff;
}

// Whether any bit of `turnedOff` is set.
bool anyBitSet(std::uint64_t turnedOff) {
    return turnedOff != 0;
}

bool anyBitSet(Cells16 turnedOff) {
    std::uint64_t halves[2];
    std::memcpy(halves, &turnedOff, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// The cells that a row of `columns` pixels covers at `scale` cells a pixel, a word a sprite
// byte, the pixels' cells holding the bit 1 << `planeShift` (a plane's bit). `bits` has the
// leftmost pixel in bit `columns - 1`.
template <std::uint32_t scale, std::uint32_t columns, std::uint32_t planeShift>
struct SpreadRow {
    using Word = SpreadWord<scale>;
    static constexpr std::uint32_t words = columns / 8;
    Word cells[words];

    explicit SpreadRow(std::uint32_t bits) {
        for (std::uint32_t word = 0; word < words; ++word) {
            cells[word] = spreadByte<scale>((bits >> (columns - 8 * (word + 1))) & 0xFF)
                          << planeShift;
        }
    }

    // XORs the row into the grid row at `at`; gathers the bits that were set there before in
    // `turnedOff`.
    void xorInto(std::uint8_t* at, Word& turnedOff) const {
        for (std::uint32_t word = 0; word < words; ++word) {
            turnedOff |= xorCells(at + sizeof(Word) * word, cells[word]);
        }
    }
};

// Where the variants draw a sprite and what they draw it from: the start at (VX, VY) taken
// modulo the screen's size, on the grid that `display` holds at `scale` cells a pixel.
struct SpritePlacement {
    std::uint8_t* display;
    std::uint32_t gridWidth;
    std::uint32_t scale;
    std::uint32_t columns; // 16 for the 16 x 16 sprite, 8 otherwise
    std::uint32_t width;   // of the screen in pixels, a power of two
    std::uint32_t height;  // the same
    std::uint32_t x;
    std::uint32_t y;
    std::uint32_t rows;
    bool wrap;
    const std::uint8_t* memory;
    std::uint32_t addressMask;

    SpritePlacement(Machine& m, bool wide)
        : display(m.display), gridWidth(m.gridColumns()),
          scale(m.onLargeGrid() && !m.hiRes ? 2 : 1), columns(wide ? 16 : 8),
          width(gridWidth / scale), height(m.gridRows() / scale),
          x(m.V[(m.opcode >> 8) & 0xF] & (width - 1)), y(m.V[(m.opcode >> 4) & 0xF] & (height - 1)),
          rows(wide ? 16 : m.opcode & 0xF), wrap(m.quirks.spriteEdges == SpriteEdges::wrap),
          memory(m.memory), addressMask(m.addressMask()) {}

    // The bytes that one plane takes from memory.
    std::uint32_t bytesPerPlane() const { return rows * columns / 8; }

    // Row `i` of a sprite `wide` or not at `at`, its leftmost pixel in bit `columns - 1`.
    std::uint32_t spriteRow(bool wide, std::uint32_t at, std::uint32_t i) const {
        const std::uint32_t first = at + (wide ? 2 * i : i);
        return wide ? memory[first & addressMask] << 8 | memory[(first + 1) & addressMask]
                    : std::uint32_t{memory[first & addressMask]};
    }

    // Calls drawRow(i, row) for each row i of the sprite that is drawn, with the screen row it
    // lands on: the rows past the bottom edge are dropped, or when it wraps start again at the
    // top.
    template <typename DrawRow>
    void forEachRow(DrawRow drawRow) const {
        const std::uint32_t beforeEdge = std::min(rows, height - y);
        for (std::uint32_t i = 0; i < beforeEdge; ++i) {
            drawRow(i, y + i);
        }
        if (wrap) {
            for (std::uint32_t i = beforeEdge; i < rows; ++i) {
                drawRow(i, y + i - height);
            }
        }
    }
};

// Draws a sprite that lies within the screen's width into the plane of bit 1 << `planeShift`,
// a sprite byte at a time, `scale` and `columns` as `sprite` has them; returns whether a lit
// cell of that plane was turned off.
template <std::uint32_t scale, std::uint32_t columns, std::uint32_t planeShift>
bool drawPlaneWithinWidth(const SpritePlacement& sprite, std::uint32_t at) {
    SpreadWord<scale> turnedOff{};
    std::uint8_t* const firstColumn = sprite.display + sprite.x * scale;
    sprite.forEachRow([&](std::uint32_t i, std::uint32_t row) {
        const SpreadRow<scale, columns, planeShift> spread(sprite.spriteRow(columns == 16, at, i));
        std::uint8_t* const cells = firstColumn + row * scale * sprite.gridWidth;
        for (std::uint32_t cellRow = 0; cellRow < scale; ++cellRow) {
            spread.xorInto(cells + cellRow * sprite.gridWidth, turnedOff);
        }
    });
    return anyBitSet(turnedOff);
}

// Draws a sprite that crosses the right edge into `plane` pixel by pixel; returns whether a lit
// cell of that plane was turned off.
bool drawPlaneAcrossEdge(const SpritePlacement& sprite, std::uint32_t at, std::uint8_t plane) {
    std::uint8_t turnedOff = 0;
    const std::uint32_t scale = sprite.scale;
    sprite.forEachRow([&](std::uint32_t i, std::uint32_t row) {
        const std::uint32_t bits = sprite.spriteRow(sprite.columns == 16, at, i);
        for (std::uint32_t j = 0; j < sprite.columns; ++j) {
            if (((bits >> (sprite.columns - 1 - j)) & 1) == 0) {
                continue;
            }
            std::uint32_t column = sprite.x + j;
            if (column >= sprite.width) {
                if (!sprite.wrap) {
                    break;
                }
                column -= sprite.width;
            }
            for (std::uint32_t cellRow = 0; cellRow < scale; ++cellRow) {
                std::uint8_t* const cells =
                    sprite.display + (row * scale + cellRow) * sprite.gridWidth + column * scale;
                for (std::uint32_t k = 0; k < scale; ++k) {
                    turnedOff |= cells[k] & plane;
                    cells[k] ^= plane;
                }
            }
        }
    });
    return turnedOff != 0;
}

// Draws the sprite at `at` into the plane of bit 1 << `planeShift`; returns whether a lit cell
// of that plane was turned off.
template <std::uint32_t planeShift>
bool drawPlane(const SpritePlacement& sprite, std::uint32_t at) {
    if (sprite.x + sprite.columns > sprite.width) {
        return drawPlaneAcrossEdge(sprite, at, 1u << planeShift);
    }
    if (sprite.scale == 2) {
        return sprite.columns == 16 ? drawPlaneWithinWidth<2, 16, planeShift>(sprite, at)
                                    : drawPlaneWithinWidth<2, 8, planeShift>(sprite, at);
    }
    return sprite.columns == 16 ? drawPlaneWithinWidth<1, 16, planeShift>(sprite, at)
                                : drawPlaneWithinWidth<1, 8, planeShift>(sprite, at);
}

// The variants' drawing: the sprite starts at (VX, VY) taken modulo the screen's size, and the
// pixels past the right or bottom edge are dropped or reappear at the opposite edge. Each
// selected plane takes the sprite's bytes after the previous one's. In the 64 x 32 mode on the
// large grid each pixel is a square of 2 x 2 cells, and a pixel collides when any of its cells
// was lit in the plane (after a scroll by half a pixel they straddle two pixels).
void drawWithinScreen(Machine& m, bool wide) {
    const SpritePlacement sprite(m, wide);
    bool turnedOff = false;
    std::uint32_t at = m.I;
    if ((m.planes & 1) != 0) {
        turnedOff = drawPlane<0>(sprite, at);
        at += sprite.bytesPerPlane();
    }
    if ((m.planes & 2) != 0) {
        turnedOff = drawPlane<1>(sprite, at) || turnedOff;
    }
    m.V[0xF] = turnedOff ? 1 : 0;
    m.presentDisplay();
}

// XORs a sprite byte into the eight cells at `cells`; 1 when a lit cell was turned off.
std::uint8_t xorSpriteByte(std::uint8_t* cells, std::uint8_t byte) {
    return xorCells(cells, spreadBytes[byte]) != 0 ? 1 : 0;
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
    case SpriteEdges::wrap:
        drawWithinScreen(m, wide);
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
