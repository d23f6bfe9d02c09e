/*
 * Turns the machine's display into pixels in stages: each cell becomes a small value of colour and
 * glow, the grid of these values is turned, and a table gives each value its final colour. fade_
 * carries the glow from one draw to the next, and keepLastFrame and takeLastFrame move it out and
 * back in the same packed form.
 */
#include "libretro/picture.h"

#include "presentation/cell_grid.h"

#include <algorithm>

namespace {

// A cell as drawn: its colour index in bits 0-1, its glow (0 dark .. fullGlow) above them.
constexpr unsigned glowShift = 2;
constexpr std::size_t drawnValues = std::size_t{fullGlow + 1} << glowShift;

// Colour 2 at glow 1 packs to 6, which unpacks as 6 & 3 = 2 and 6 >> 2 = 1.
std::uint8_t drawnCell(std::uint8_t color, std::uint8_t glow) {
    return static_cast<std::uint8_t>((color & 3) | glow << glowShift);
}

} // namespace

void Picture::draw(const Machine& machine, const Palette& palette, int quarterTurns,
                   FlickerReduction flicker, std::optional<std::uint32_t> border) {
    const std::uint32_t columns = machine.gridColumns();
    const std::uint32_t rows = machine.gridRows();
    const std::size_t cells = std::size_t{columns} * rows;
    if (lastColumns_ != columns) {
        fade_.clear(); // the cells of the other mode's grid lie elsewhere
    }
    lastColumns_ = columns;
    std::uint8_t drawn[Machine::displayCells];
    // This loop has to run before fade_.advance, while fade_ still describes the previous frame;
    // the fade treatment below reads the glow after the advance.
    if (flicker == FlickerReduction::holdOneFrame) {
        for (std::size_t i = 0; i < cells; ++i) {
            const PhosphorCell before = fade_.cell(i);
            const bool held = machine.display[i] == 0 && before.glow == fullGlow;
            drawn[i] = drawnCell(held ? before.color : machine.display[i], fullGlow);
        }
    }
    fade_.advance(machine.display, cells);
    for (std::size_t i = 0; i < cells && flicker != FlickerReduction::holdOneFrame; ++i) {
        const PhosphorCell now = fade_.cell(i);
        drawn[i] = flicker == FlickerReduction::fade ? drawnCell(now.color, now.glow)
                                                     : drawnCell(machine.display[i], fullGlow);
    }

    std::uint32_t colors[drawnValues];
    for (std::size_t value = 0; value < drawnValues; ++value) {
        const std::uint32_t lit = palette[value & 3];
        const auto glow = static_cast<std::uint8_t>(value >> glowShift);
        colors[value] = glow == fullGlow ? lit : phosphorColor(palette[0], lit, glow);
    }

    std::uint8_t turned[Machine::displayCells];
    const CellGrid grid = turnGrid({drawn, columns, rows}, quarterTurns, turned);
    const unsigned edge = border ? std::max(grid.columns, grid.rows) / borderDivisor : 0;
    width_ = grid.columns + 2 * edge;
    height_ = grid.rows + 2 * edge;
    // The whole picture is filled first, and the loop below overwrites everything but the edge.
    if (border) {
        std::fill(pixels_, pixels_ + std::size_t{width_} * height_, *border);
    }
    for (std::uint32_t y = 0; y < grid.rows; ++y) {
        // Rows are width_ apart, border included: for a 64 x 32 grid with an edge of 2, the first
        // cell lands at 2 * 68 + 2 = 138.
        std::uint32_t* row = pixels_ + std::size_t{y + edge} * width_ + edge;
        for (std::uint32_t x = 0; x < grid.columns; ++x) {
            row[x] = colors[grid.cells[std::size_t{y} * grid.columns + x]];
        }
    }
}

void Picture::keepLastFrame(FrameCarry& carry) const {
    carry.lastColumns = lastColumns_;
    for (std::size_t i = 0; i < carry.lastCells.size(); ++i) {
        const PhosphorCell cell = fade_.cell(i);
        carry.lastCells[i] = drawnCell(cell.color, cell.glow);
    }
}

void Picture::takeLastFrame(const FrameCarry& carry) {
    // Restored together with the cells, since draw clears the fade when the column count differs
    // from the machine's.
    lastColumns_ = carry.lastColumns;
    for (std::size_t i = 0; i < carry.lastCells.size(); ++i) {
        const std::uint8_t kept = carry.lastCells[i];
        fade_.setCell(
            i, {static_cast<std::uint8_t>(kept & 3), static_cast<std::uint8_t>(kept >> glowShift)});
    }
}
