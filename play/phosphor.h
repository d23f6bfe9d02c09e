#pragma once

#include <cstddef>
#include <cstdint>

// Reduce flicker's fade, as the phosphor of an old display glows on: a cell that goes dark keeps
// the colour it had, dimmer in each displayed frame, and is dark after a few frames; a lit cell
// shows at full strength at once. A rom that erases a sprite and draws it again in the next frame
// (CHIP-8 draws with XOR) then dims it for a frame instead of blinking it out, and a moving
// sprite leaves a short trail. The rule knows cells and colours only, so that every front end
// can draw with it: it needs the display's cells once a displayed frame, laid out in rows as
// the display holds them, each a colour index (0 dark, 1 to 3 lit).

// The glow of a lit cell; a dark cell loses one step of it each frame, so a cell that goes dark
// shows at 3/4, 1/2 and 1/4 of its colour over the next three frames and is dark in the fourth.
inline constexpr std::uint8_t fullGlow = 4;

struct PhosphorCell {
    std::uint8_t color; // the colour index the cell shows: its own, or the last one it was lit in
    std::uint8_t glow;  // 0 (dark) to fullGlow (lit)
    friend bool operator==(const PhosphorCell&, const PhosphorCell&) = default;
};

class PhosphorFade {
  public:
    // As many cells as the largest display (128 x 64).
    static constexpr std::size_t maxCells = 128 * 64;

    // Every cell dark, as after a change of mode, whose cells lie elsewhere.
    void clear();

    // One displayed frame of `cells` (`count`, at most maxCells): each lit cell glows fully in
    // its colour, each dark one loses a step of its glow. True when some dark cell still glows,
    // that is when the next frame differs from this one even if the display does not change.
    bool advance(const std::uint8_t* cells, std::size_t count);

    PhosphorCell cell(std::size_t index) const { return {colors_[index], glows_[index]}; }
    // Puts a cell back as cell() gave it, for a front end that keeps the fade in its states.
    void setCell(std::size_t index, PhosphorCell cell) {
        colors_[index] = cell.color;
        glows_[index] = cell.glow;
    }

  private:
    std::uint8_t colors_[maxCells] = {};
    std::uint8_t glows_[maxCells] = {};
};

// The colour a cell of `glow` shows: `lit` (0xAARRGGBB) over `dark` by glow / fullGlow, each of
// red, green and blue mixed on its own and rounded to the nearest; opaque.
std::uint32_t phosphorColor(std::uint32_t dark, std::uint32_t lit, std::uint8_t glow);
