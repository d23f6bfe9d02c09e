#pragma once

#include "core/machine.h"
#include "libretro/serialized_state.h"
#include "play/phosphor.h"
#include "presentation/palette.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// What Reduce flicker does with a cell that goes dark: nothing; draw it lit for one more frame;
// or let it fade out over a few frames as a phosphor does (play/phosphor.h).
enum class FlickerReduction : std::uint8_t { off, holdOneFrame, fade };

// The display as the front end shows it: one XRGB8888 pixel a cell of the grid the display
// holds (64 x 32 or 128 x 64), in a palette, turned where the front end cannot turn it itself,
// with a border round it where one is asked for. Reduce flicker changes only what is drawn; the
// display the rom reads stays as it drew it.
class Picture {
  public:
    // The border's width is a 32nd of the picture's longer side: 2 pixels round a 64 x 32
    // picture, 4 round a 128 x 64 one.
    static constexpr unsigned borderDivisor = 32;
    static constexpr unsigned maxWidth = 128 + 2 * 128 / borderDivisor;
    // A turned 128 x 64 picture stands 128 high.
    static constexpr unsigned maxHeight = maxWidth;

    // Draws `machine`'s display, turned clockwise by `quarterTurns`, with `flicker`'s treatment
    // of cells that go dark and, where `border` holds a colour, a border of that colour round it.
    void draw(const Machine& machine, const Palette& palette, int quarterTurns,
              FlickerReduction flicker, std::optional<std::uint32_t> border = std::nullopt);

    // How each cell faded up to the last frame, which the next frame's treatment starts from, for
    // a state to keep; and one taken back from a state.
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
    // Each cell's fade, advanced every frame whatever the option, so that a change of it takes
    // effect in the next frame with the frames before it known: a cell at full glow was lit in
    // the last frame, which is all Hold one frame needs. Its grid's columns; 0 before a frame.
    PhosphorFade fade_;
    std::uint32_t lastColumns_ = 0;
};
