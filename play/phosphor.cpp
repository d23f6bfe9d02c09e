/*
 * Keeps a colour and a glow for each cell, renewed while it is lit and counted down while it is
 * dark, and mixes the shown colour from a glow.
 */
#include "play/phosphor.h"

#include <algorithm>
#include <iterator>

void PhosphorFade::clear() {
    std::fill(std::begin(colors_), std::end(colors_), std::uint8_t{0});
    std::fill(std::begin(glows_), std::end(glows_), std::uint8_t{0});
}

bool PhosphorFade::advance(const std::uint8_t* cells, std::size_t count) {
    bool glowing = false;
    for (std::size_t i = 0; i < std::min(count, maxCells); ++i) {
        if (cells[i] != 0) {
            colors_[i] = cells[i];
            glows_[i] = fullGlow;
        } else if (glows_[i] != 0) {
            // colors_ is left alone, so the cell fades in the colour it was last lit in.
            --glows_[i];
            glowing = glowing || glows_[i] != 0;
        }
    }
    return glowing;
}

std::uint32_t phosphorColor(std::uint32_t dark, std::uint32_t lit, std::uint8_t glow) {
    const std::uint32_t strength = std::min(glow, fullGlow);
    std::uint32_t mixed = 0xFF000000u;
    for (const int shift : {0, 8, 16}) {
        const std::uint32_t from = (dark >> shift) & 0xFFu;
        const std::uint32_t to = (lit >> shift) & 0xFFu;
        // Adding half of fullGlow rounds: from 0 to 255 at glow 1 gives (255 + 2) / 4 = 64, not
        // 63.
        const std::uint32_t channel =
            (from * (fullGlow - strength) + to * strength + fullGlow / 2) / fullGlow;
        mixed |= channel << shift;
    }
    return mixed;
}
