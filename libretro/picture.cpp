#include "libretro/picture.h"

#include "presentation/cell_grid.h"

#include <algorithm>

void Picture::draw(const Machine& machine, const Palette& palette, int quarterTurns,
                   bool reduceFlicker) {
    const std::uint32_t columns = machine.gridColumns();
    const std::uint32_t rows = machine.gridRows();
    const std::size_t cells = std::size_t{columns} * rows;
    std::uint8_t shown[Machine::displayCells];
    const bool blend = reduceFlicker && lastColumns_ == columns;
    for (std::size_t i = 0; i < cells; ++i) {
        const std::uint8_t now = machine.display[i];
        shown[i] = blend && now == 0 ? lastCells_[i] : now;
    }
    std::copy(machine.display, machine.display + cells, lastCells_.begin());
    lastColumns_ = columns;

    std::uint8_t turned[Machine::displayCells];
    const CellGrid grid = turnGrid({shown, columns, rows}, quarterTurns, turned);
    width_ = grid.columns;
    height_ = grid.rows;
    for (std::size_t i = 0; i < std::size_t{width_} * height_; ++i) {
        pixels_[i] = palette[grid.cells[i] & 3];
    }
}

void Picture::keepLastFrame(FrameCarry& carry) const {
    carry.lastColumns = lastColumns_;
    carry.lastCells = lastCells_;
}

void Picture::takeLastFrame(const FrameCarry& carry) {
    lastColumns_ = carry.lastColumns;
    lastCells_ = carry.lastCells;
}
