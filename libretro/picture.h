#pragma once

#include "core/machine.h"
#include "libretro/serialized_state.h"
#include "presentation/palette.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The display as the front end shows it: one XRGB8888 pixel a cell of the grid the display
// holds (64 x 32 or 128 x 64), in a palette, turned where the front end cannot turn it itself.
// Under Reduce flicker a cell that was lit in the last frame and is dark now is drawn lit once
// more; the display the rom reads stays as it drew it.
class Picture {
  public:
    static constexpr unsigned maxWidth = 128;
    static constexpr unsigned maxHeight = 128; // a turned 128 x 64 picture stands 128 high

    // Draws `machine`'s display, turned clockwise by `quarterTurns`.
    void draw(const Machine& machine, const Palette& palette, int quarterTurns, bool reduceFlicker);

    // The last frame that Reduce flicker blends the next with, for a state to keep; and one
    // taken back from a state.
    void keepLastFrame(FrameCarry& carry) const;
    void takeLastFrame(const FrameCarry& carry);

    const std::uint32_t* pixels() const { return pixels_; }
    unsigned width() const { return width_; }
    unsigned height() const { return height_; }
    std::size_t pitch() const { return width_ * sizeof(std::uint32_t); }

  private:
    std::uint32_t pixels_[maxWidth * maxHeight] = {};
    unsigned width_ = 64;
    unsigned height_ = 32;
    // The display at the end of the last frame and its grid; no grid (0 columns) before one.
    std::array<std::uint8_t, Machine::displayCells> lastCells_{};
    std::uint32_t lastColumns_ = 0;
};
